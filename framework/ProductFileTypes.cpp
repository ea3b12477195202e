/*
 * Maps a file extension to its product by scanning one constant table; the first matching row
 * wins. Each row ties a product bit to its archive extension, its recognised entries and a name
 * id. The search by extension tests entries through the pattern matcher, while the display name is
 * found by bit and loaded from the string table.
 */
#include "framework/ProductFileTypes.h"

#include <cctype>

#include "framework/StringTable.h"
#include "platform/core/FileLookup.h"

namespace {

// The empty text must end each list, as the search has no length to stop at. ".cnz" needs its own
// entry: ".c*" leaves "nz", neither digits nor "in".
constexpr const char* kBrundo[] = {".zkr", ".zk2", ".zk3", ".zk4", ".c*", ".b*", ".q*",
                                   ".n*",  ".k*",  ".cnz", ".p*",  ".a*", ""};
constexpr const char* kVorn[] = {".xkp", ".xk2", ".xk3", ".h*", ".v*", ".m*", ".f*", ".cnv", ""};
constexpr const char* kZelmar[] = {".bqg", ".bq2", ".bq3", ".d*", ".s*", ".e*", ".l*", ".u*", ".cnb", ""};
constexpr const char* kKelpa[] = {".gkp", ".gk2",  ".gk3",  ".fac", ".frc",
                                  ".pro", ".fac*", ".frc*", ".new", ""};
constexpr const char* kQuistle[] = {".jye", ".jy2", ".jy3", ".w*",   ".x*",  ".y*",
                                    ".z*",  ".i*",  ".o*",  ".base", ".cnj", ""};
constexpr const char* kYoxen[] = {".fjm", ".fj2", ".fj3", ".t*", ".g*", ".r*", ".j*", ".cnp", ".en*", ""};
constexpr const char* kPellora[] = {".qnd", ".qn2", ".qn3",  ".qncnv", ".qh*", ".qv*",
                                    ".qm*", ".qf*", ".qef*", ".qcf*",  ""};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && pellora::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// Rows do not follow bit order (bit 4 comes second), so a row cannot be indexed from its bit.
const std::array<ProductFileTypes, 7> ProductFileTypeTable = {{
    {ProductBitBrundo, ".zkz", kBrundo, {".zkz", ".zkr", ".zk2", ".zk3", ".cnz", "", ""}, 10027},
    {ProductBitVorn, ".xkz", kVorn, {".xkz", ".xkp", ".xk2", ".xk3", ".cnv", "", ""}, 10029},
    {ProductBitZelmar, ".bqz", kZelmar, {".bqz", ".bqg", ".bq2", ".bq3", ".cnb", ".u*", ".s*"}, 10030},
    {ProductBitKelpa, ".gkz", kKelpa, {".gkz", ".gkp", ".gk2", ".gk3", "", "", ""}, 10031},
    {ProductBitQuistle, ".jyz", kQuistle, {".jyz", ".jye", ".jy2", ".jy3", ".cnj", ".z*", ".x*"}, 10028},
    {ProductBitYoxen, ".fjz", kYoxen, {".fjz", ".fjm", ".fj2", ".fj3", ".cnp", "", ""}, 10032},
    {ProductBitPellora, ".qnz", kPellora, {".qnz", ".qnd", ".qn2", ".qn3", ".qncnv", "", ""}, 10063},
}};

bool MatchExtension(std::string_view extension, std::string_view entry) {
    if (pellora::EqualsIgnoringCase(extension, entry)) return true;
    if (entry.empty() || entry.back() != '*') return false;
    std::string_view stem = entry.substr(0, entry.size() - 1);
    // For ".fac*" the stem has 4 characters, so 6 are needed: ".fac1" fails here, ".fac12" goes
    // on.
    if (extension.size() < stem.size() + 2 || !StartsWithIgnoringCase(extension, stem)) return false;
    std::string_view rest = extension.substr(stem.size());
    if (pellora::EqualsIgnoringCase(rest, "in")) return true;
    // ".fac12" against ".f*" leaves "ac12" and fails at 'a', so the Vorn row does not claim it
    // before Kelpa.
    for (char c : rest)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

const ProductFileTypes* FindProductFileTypes(std::string_view extension) {
    if (extension.empty()) return nullptr;
    for (const ProductFileTypes& row : ProductFileTypeTable) {
        // The recognised lists leave out the archive extension, so it is tested separately.
        if (pellora::EqualsIgnoringCase(extension, row.archiveExtension)) return &row;
        for (const char* const* entry = row.recognisedExtensions; **entry; ++entry)
            if (MatchExtension(extension, *entry)) return &row;
    }
    return nullptr;
}

std::string ProductDisplayName(int productBit) {
    // Equality, not a mask test: 3 (two products) gives an empty text.
    for (const ProductFileTypes& row : ProductFileTypeTable)
        if (row.productBit == productBit) return LoadProgramString(row.displayNameId);
    return {};
}
