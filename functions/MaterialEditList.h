#pragma once
// The materials as the Material Properties dialog edits them: rows of text kept in number order, a
// colour per material number, the checks made when a row is stored or deleted, and the rewrite of the
// whole material table on OK. Nothing reaches the model before Commit.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "model/ModelRecords.h"

constexpr int kMaxMaterialNumber = 255;

struct MaterialRow {
    int number;
    int conductivityFunction;
    int waterContentFunction;
    double kRatio;
    double kDirection;
    int thermalConductivityFunction;
    int specificHeatFunction;
    double gasDecay;  // years
};

// The list's text of a row: number, functions and values separated by tabs.
std::string FormatMaterialRow(const MaterialRow& row);
// Reads a row's text back; false when the text does not hold the eight fields.
bool ParseMaterialRow(const std::string& text, MaterialRow* row);

// The colour of a material that has none of its own.
std::uint32_t DefaultMaterialColour(int number);

// The name of the model's analysis type, as message 1279 names it.
std::string AnalysisTypeName(std::int32_t analysisType);

// True when an element of the model uses material `number`.
bool IsMaterialInUse(int number);

class MaterialEditList {
public:
    // The rows and colours of the materials of `table`.
    void Load(const MaterialTable& table);

    const std::vector<std::string>& Rows() const { return rows_; }
    // The index of the row of material `number`, -1 when there is none.
    int FindRow(int number) const;

    // The colour the edit row shows for a typed number: that material's colour when a row has it,
    // else `current` when the user picked it, else the number's default colour.
    std::uint32_t ColourForNumber(int number, bool picked, std::uint32_t current) const;
    std::uint32_t ColourOf(int number) const;

    // Stores the edit row with its colour, replacing a row of the same number. Refusals, with nothing
    // stored: a number outside 1 to 255 (1055, 9711); some but not all four functions given (1279,
    // naming `analysisType`). Returns the new row's index, or -1 after the message.
    int Store(OwnerId owner, const MaterialRow& row, std::uint32_t colour, std::int32_t analysisType);

    // Deletes the rows at `indexes` (list indexes), from the last to the first. A material an element
    // uses stops the deletion with 1256; rows deleted before it stay deleted. Returns how many rows
    // went.
    int Delete(OwnerId owner, std::vector<int> indexes);

    // Rewrites `table` from the rows: material n in slot n - 1, free slots between, the count the
    // highest number. False after 1869 when memory runs out; the table is then unchanged.
    bool Commit(OwnerId owner, MaterialTable& table) const;

private:
    std::vector<std::string> rows_;
    std::map<int, std::uint32_t> colours_;
};
