/*
 * Supplies the non-template helpers of a section reader: keyword matching that also notes that the
 * file holds a known section, range checks that turn a bad count or record number into a fault of
 * the line source, and failures that show their own message.
 */
#include "model/DataFileSectionReader.h"

#include "framework/MessageBox.h"
#include "model/ModelStrings.h"

bool DataFileSectionReader::Is(const std::string& line, const char* keyword, std::size_t length) {
    if (!StartsWithKeyword(line, keyword, length)) return false;
    anySection_ = true;
    return true;
}

bool DataFileSectionReader::Is(const std::string& line, const char* keyword) {
    return Is(line, keyword, std::char_traits<char>::length(keyword));
}

bool DataFileSectionReader::NoMemory() {
    ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
    // The message is already on screen, so the source is told through FailReported, not Fail,
    // which takes a fault.
    return src_.FailReported();
}

bool DataFileSectionReader::KeywordCount(const std::string& line, int max, int& count) {
    count = 0;
    if (ScanFields(line, "%*s %d", &count) != 1) return Fail(DataFileFault::BadValue);
    if (count < 0 || count > max) return Fail(DataFileFault::OutOfRange);
    return true;
}

bool DataFileSectionReader::CheckNumber(int number, int count) {
    // Tested first so that a number above the section's own count gets its own fault; zero and
    // negatives are out of range.
    if (number > count) return Fail(DataFileFault::NumberAboveCount);
    if (number < 1) return Fail(DataFileFault::OutOfRange);
    return true;
}

bool DataFileSectionReader::BuildEdges(int fromNodes, bool withEdgeLookup) {
    ModelLifecycleHooks& hooks = ModelHooks();
    if (!hooks.addElementEdges || (withEdgeLookup && !hooks.findEdge)) {
        ShowStringMessage(MainWindowOwner(), kStringNoEdgeTable);
        return src_.FailReported();
    }
    hooks.addElementEdges(1, fromNodes);
    return true;
}

std::uint32_t DataFileSectionReader::DefaultMaterialColour(int number) {
    return ModelHooks().materialColour ? ModelHooks().materialColour(number) : 0;
}
