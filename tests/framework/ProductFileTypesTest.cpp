/*
 * Checks the table that ties file extensions to products. MatchExtension compares one extension
 * with one table entry, FindProductFileTypes turns an extension into a table row or null, and the
 * row then names the product's extension for each kind of file. The last test closes the circle by
 * feeding the rows' own extensions back into the search, and checks display names under three
 * different string tables.
 */
#include "framework/ProductFileTypes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "resources/StringResources.h"

TEST(MatchExtension, ExactEntriesAndStepPatterns) {
    struct Case {
        const char* extension;
        const char* entry;
        bool match;
    } cases[] = {
        {".qnd", ".qnd", true},   {".QND", ".qnd", true},   {".qnd", ".QnD", true},  {".qnd", ".qn2", false},
        {".qh00", ".qh*", true},  {".qh07", ".qh*", true},  {".qh123", ".qh*", true}, {".qhin", ".qh*", true},
        {".QHIN", ".qh*", true},  {".QH07", ".qh*", true},  {".qh7", ".qh*", false},  {".qh", ".qh*", false},
        {".qhx", ".qh*", false},  {".qh0x", ".qh*", false}, {".qhinn", ".qh*", false}, {".qv07", ".qh*", false},
        {".qh*", ".qh*", true},   // the entry itself, by plain equality
        {".fac", ".fac*", false}, {".fac12", ".fac*", true}, {"", ".q*", false},      {".q07", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchExtension(c.extension, c.entry), c.match) << c.extension << " vs " << c.entry;
    }
}

// Near neighbours are listed on purpose side by side, since the whole extension decides: .cnv and
// .qncnv belong to different products, as do .q07 and .qh07. The leading dot is part of the
// extension, so qnd finds nothing.
TEST(FindProductFileTypes, ProductsByExtension) {
    struct Case {
        const char* extension;
        int product;  // 0: none
    } cases[] = {
        {".qnd", ProductBitPellora},   {".QND", ProductBitPellora},  {".qnz", ProductBitPellora},
        {".QNZ", ProductBitPellora},   {".qn2", ProductBitPellora},  {".qn3", ProductBitPellora},
        {".qncnv", ProductBitPellora}, {".qh07", ProductBitPellora}, {".qhin", ProductBitPellora},
        {".QEF12", ProductBitPellora}, {".qcf05", ProductBitPellora}, {".qh7", 0},
        {".q07", ProductBitBrundo},    {".zkz", ProductBitBrundo},   {".cnz", ProductBitBrundo},
        {".h12", ProductBitVorn},      {".cnv", ProductBitVorn},     {".bqz", ProductBitZelmar},
        {".u03", ProductBitZelmar},    {".new", ProductBitKelpa},    {".frc2", 0},
        {".frc22", ProductBitKelpa},   {".base", ProductBitQuistle}, {".jyz", ProductBitQuistle},
        {".en01", ProductBitYoxen},    {".fjz", ProductBitYoxen},    {".xyz", 0},
        {"", 0},                       {".", 0},                     {"qnd", 0},
    };
    for (const Case& c : cases) {
        const ProductFileTypes* row = FindProductFileTypes(c.extension);
        // An unknown extension gives a null row, mapped to 0 here so that it fits the same table
        // of cases.
        EXPECT_EQ(row ? row->productBit : 0, c.product) << c.extension;
    }
}

TEST(ProductFileTypeTable, ProjectExtensionsAndNames) {
    const ProductFileTypes* pellora = FindProductFileTypes(".qnd");
    // ASSERT ends the test on null, before the row is dereferenced below.
    ASSERT_NE(pellora, nullptr);
    EXPECT_STREQ(pellora->archiveExtension, ".qnz");
    EXPECT_STREQ(pellora->ProjectExtension(ProjectFileKind::Archive), ".qnz");
    EXPECT_STREQ(pellora->ProjectExtension(ProjectFileKind::DataFile), ".qnd");
    EXPECT_STREQ(pellora->ProjectExtension(ProjectFileKind::PageFile), ".qn2");
    EXPECT_STREQ(pellora->ProjectExtension(ProjectFileKind::ContourFile), ".qn3");
    EXPECT_STREQ(pellora->ProjectExtension(ProjectFileKind::ConvergenceFile), ".qncnv");
    // A kind the product lacks gives an empty string, never null here, which the loop below relies
    // on when it reads the first character.
    EXPECT_STREQ(pellora->ProjectExtension(ProjectFileKind::StepPattern5), "");
    EXPECT_STREQ(pellora->ProjectExtension(static_cast<ProjectFileKind>(9)), "");

    const ProductFileTypes* kelpa = FindProductFileTypes(".gkp");
    ASSERT_NE(kelpa, nullptr);
    EXPECT_STREQ(kelpa->ProjectExtension(ProjectFileKind::ConvergenceFile), "");
    const ProductFileTypes* zelmar = FindProductFileTypes(".bqg");
    ASSERT_NE(zelmar, nullptr);
    EXPECT_STREQ(zelmar->ProjectExtension(ProjectFileKind::StepPattern6), ".s*");

    // The search order is the table's, and every row's own extensions lead back to it.
    const int order[] = {1, 4, 8, 16, 2, 32, 64};
    // The expected bits are indexed alongside the table, so a new row needs its bit added at the
    // same position.
    for (std::size_t i = 0; i < ProductFileTypeTable.size(); ++i) {
        const ProductFileTypes& row = ProductFileTypeTable[i];
        EXPECT_EQ(row.productBit, order[i]);
        // Addresses are compared, so this also fails when an earlier row claims the same
        // extension.
        EXPECT_EQ(FindProductFileTypes(row.archiveExtension), &row);
        for (int kind = 1; kind <= 4; ++kind) {
            const char* ext = row.ProjectExtension(static_cast<ProjectFileKind>(kind));
            // An empty extension means no file of this kind, and searching for it would find no
            // row.
            if (*ext) {
                EXPECT_EQ(FindProductFileTypes(ext), &row) << ext;
            }
        }
    }

    // The names must be the same whichever of the three string tables was installed last.
    for (auto install : {InstallDefineStrings, InstallSolveStrings, InstallContourStrings}) {
        install();
        EXPECT_EQ(ProductDisplayName(ProductBitPellora), "PELLORA");
        EXPECT_EQ(ProductDisplayName(ProductBitZelmar), "ZELMAR");
        EXPECT_EQ(ProductDisplayName(ProductBitQuistle), "QUISTLE");
        // 3 combines bits 1 and 2, so it names no single product.
        EXPECT_EQ(ProductDisplayName(3), "");
    }
}
