#pragma once
// The rules of the Time page of the Analysis Settings, on the rows of its time-step list ("number TAB
// increment TAB elapsed time TAB save text", see TimeStepList.h): the geometric series the generator
// makes, copying and inserting one row, and moving the rows into and out of the model's steps.

#include <string>
#include <vector>

#include "model/ModelRecords.h"

// The generator's fields as the page reads them.
struct TimeStepGeneration {
    int count = 0;
    double startTime = 0.0;
    double initialIncrement = 0.0;
    double expansionFactor = 1.0;
    bool capped = false;  // "Max Inc. Size" checked
    double cap = 0.0;
    int saveStart = 1;
    int saveMultiple = 1;
};

// Whether step `k` of a generated series is saved: from `saveStart` on, every `saveMultiple`-th step
// counted from it. A multiple below 1 saves every step from the start on.
bool IsGeneratedStepSaved(int k, int saveStart, int saveMultiple);

// The rows of the series: the first increment is the initial one (even above the cap), each next one
// the previous times the factor, cut to the cap when capped; elapsed times add up from the start time.
// The save texts are those given ("Yes", "No").
std::vector<std::string> GenerateTimeStepRows(const TimeStepGeneration& generation, const std::string& yes,
                                              const std::string& no);

// The step number that leads a row; 0 when it has none.
int TimeStepRowNumber(const std::string& row);

// Puts `row`, numbered `number`, into the rows, which are in step order. Copy replaces the row of
// that number (or adds it in its place); Insert puts it before the row of that number, or in its place
// when there is none. Returns the new row's index. The numbers and elapsed times after it are not
// touched: RenumberTimeSteps from the returned index does that.
enum class TimeStepRowEdit { Copy, Insert };
int PlaceTimeStepRow(std::vector<std::string>& rows, int number, const std::string& row,
                     TimeStepRowEdit edit);

// Writes the rows into the model's steps: the block holds as many records as rows (at least one,
// grown zero-filled), the count follows, and each row gives its step's increment, elapsed time and
// save flag ("Yes" 1, "No" 0, any other text leaves the flag). False when memory runs out, with the
// steps unchanged; the caller shows "Not enough memory available.".
bool StoreTimeStepRows(const std::vector<std::string>& rows, const std::string& yes, const std::string& no,
                       TimeStepTable& steps);

// The rows of the model's steps, numbered 1, 2, ...
std::vector<std::string> TimeStepRowsFromTable(const TimeStepTable& steps, const std::string& yes,
                                               const std::string& no);
