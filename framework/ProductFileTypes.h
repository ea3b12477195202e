#pragma once
// The file types of the product family. Which product a file belongs to is decided by its extension
// alone; every comparison with the table ignores case.

#include <array>
#include <string>
#include <string_view>

// A product as one bit, so that a set of products is a mask.
enum ProductBit : int {
    ProductBitBrundo = 1,
    ProductBitQuistle = 2,
    ProductBitVorn = 4,
    ProductBitZelmar = 8,
    ProductBitKelpa = 16,
    ProductBitYoxen = 32,
    ProductBitPellora = 64,
};

// Index into a product's project extensions. Kinds 5 and 6 are step-numbered result patterns that
// only two sibling products fill in.
enum class ProjectFileKind : int {
    Archive = 0,
    DataFile = 1,
    PageFile = 2,     // the definition program's page file
    ContourFile = 3,  // the results program's settings file
    ConvergenceFile = 4,
    StepPattern5 = 5,
    StepPattern6 = 6,
};

constexpr int kProjectFileKinds = 7;

struct ProductFileTypes {
    int productBit;
    const char* archiveExtension;
    // Recognised extensions, ended by an empty text. An entry ending in '*' is a pattern for
    // step-numbered files (see MatchExtension).
    const char* const* recognisedExtensions;
    // By ProjectFileKind; a kind the product does not use holds "".
    std::array<const char*, kProjectFileKinds> projectExtensions;
    int displayNameId;  // string id of the product's name

    const char* ProjectExtension(ProjectFileKind kind) const {
        int index = static_cast<int>(kind);
        return index >= 0 && index < kProjectFileKinds ? projectExtensions[index] : "";
    }
};

// The seven products, in the order in which they are searched.
extern const std::array<ProductFileTypes, 7> ProductFileTypeTable;

// Whether `extension` (with its dot) matches one recognised entry: equal ignoring case, or, for an
// entry "stem*", the stem followed by two or more digits or by "in" (.qh* matches .qh07, .qh123
// and .qhin, not .qh7, .qh or .qhx).
bool MatchExtension(std::string_view extension, std::string_view entry);

// The row of the product that recognises `extension` (its archive extension or a recognised entry),
// or nullptr when none does.
const ProductFileTypes* FindProductFileTypes(std::string_view extension);

// The product's name from the string table ("PELLORA", "ZELMAR" ...); empty for an unknown bit.
std::string ProductDisplayName(int productBit);
