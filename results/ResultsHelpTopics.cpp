/*
 * Maps the id of a menu command, toolbar control or dialog to the number of the help topic to
 * open. Three constant tables hold inclusive id ranges, and each public lookup function passes its
 * own table to the shared Lookup, which falls back to one topic when no row matches. AllHelpTopics
 * reads the same tables to gather the topics they can yield. Nothing here changes at run time, so
 * calls may come in any order.
 */
#include "results/ResultsHelpTopics.h"

#include <cstddef>
#include <set>

namespace {

struct TopicRange {
    int first, last, topic;
};

// N is deduced from the array argument, so rows can be added to a table without keeping a count
// anywhere.
template <std::size_t N>
int Lookup(const TopicRange (&table)[N], int id) {
    // The scan takes the first row that contains the id, so rows need no sorting, but of two
    // overlapping ranges the earlier would win. Both ends count: 133 in {132, 133, 31300} gives
    // 31300.
    for (const TopicRange& row : table)
        if (id >= row.first && id <= row.last) return row.topic;
    return kFallbackHelpTopic;
}

constexpr TopicRange kMenuItemTopics[] = {
    {101, 101, 31100},     {103, 104, 31100},     {200, 201, 31100},     {256, 256, 31100},
    {40005, 40005, 31100}, {40007, 40007, 31100}, {57616, 57621, 31100}, {57665, 57665, 31100},
    {102, 102, 31102},     {106, 106, 31700},     {176, 176, 31700},     {220, 220, 31700},
    {110, 110, 31800},     {40006, 40006, 31800}, {120, 120, 31300},     {132, 133, 31300},
    {131, 131, 31405},     {134, 134, 31400},     {136, 136, 31402},     {137, 137, 31401},
    {138, 138, 31403},     {139, 139, 31404},     {151, 151, 31501},     {152, 152, 31502},
    {153, 153, 31503},     {154, 154, 31504},     {155, 155, 31506},     {171, 175, 31600},
    {210, 210, 31200},     {254, 254, 31200},     {40004, 40004, 162478}};

// Kept apart from the menu table because ids repeat with other meanings: 134 gives 32100 here but
// 31400 as a menu command. Gaps are real: 292 lies between {291, 291} and {293, 299} and gets the
// fallback.
constexpr TopicRange kControlTopics[] = {  // The standard toolbar and its buttons.
    {102, 102, 32100},
    {104, 104, 32100},
    {134, 134, 32100},
    {200, 200, 32100},
    {210, 210, 32100},
    {254, 254, 32100},
    {256, 256, 32100},
    {270, 270, 32100},
    {2012, 2012, 32100},
    // The mode toolbar.
    {106, 106, 32200},
    {137, 139, 32200},
    {151, 156, 32200},
    {171, 176, 32200},
    {220, 220, 32200},
    {2011, 2011, 32200},
    {2049, 2049, 32200},
    // The view toolbar.
    {131, 131, 32300},
    {280, 289, 32300},
    {291, 291, 32300},
    {293, 299, 32300},
    {2048, 2048, 32300},
    // The grid and zoom bars.
    {258, 258, 12400},
    {1606, 1609, 12400},
    {2015, 2015, 12400},
    {260, 263, 12500},
    {1615, 1615, 12500},
    {2014, 2014, 12500},
    {59142, 59142, 12500},
    // The prompts of the tools.
    {1179, 1179, 31501},
    {1180, 1180, 31502},
    {1181, 1181, 31503},
    {1182, 1182, 31504},
    {1183, 1183, 31506},
    {1185, 1186, 31506},
    {1200, 1200, 11801},
    {1220, 1220, 11701},
    {1221, 1221, 11702},
    {1222, 1222, 11703},
    {1223, 1223, 11704},
    {1225, 1225, 11705},
    {1224, 1224, 11802},
    {1283, 1283, 11104},
    {1410, 1410, 31403},
    {1411, 1411, 31404},
    {1476, 1478, 11803},
    {1479, 1479, 11114},
    {1616, 1616, 12101},
    {1617, 1617, 12102},
    {40004, 40004, 162478}};

// Id 2015 gives 11705 here and 12400 in the control table, so a caller must choose the function
// that matches the kind of id.
constexpr TopicRange kDialogTopics[] = {
    {1000, 1000, 11107},   {1039, 1039, 11801},   {2015, 2015, 11705},    {2016, 2016, 11305},
    {2039, 2039, 11305},   {2031, 2031, 31501},   {2033, 2034, 31506},    {31413, 31413, 31506},
    {2036, 2036, 11303},   {2037, 2037, 31402},   {2038, 2038, 31401},    {2040, 2040, 11704},
    {2041, 2041, 31503},   {2044, 2044, 11304},   {3138, 3138, 11701},    {4503, 4503, 11803},
    {11802, 11802, 11802}, {31102, 31102, 31102}, {31103, 31103, 11104},  {31105, 31105, 11114},
    {31403, 31403, 31403}, {31404, 31404, 31404}, {31406, 31406, 162478}, {31412, 31412, 31405}};

}  // namespace

int MenuItemHelpTopic(int commandId) {
    return Lookup(kMenuItemTopics, commandId);
}

int ControlHelpTopic(int id) {
    return Lookup(kControlTopics, id);
}

int DialogHelpTopic(int dialogId) {
    return Lookup(kDialogTopics, dialogId);
}

std::vector<int> AllHelpTopics() {
    // The set drops topics that several rows share and yields them in ascending order. The default
    // topic appears in no table, so it has to be seeded here. A further table would need its own
    // loop below.
    std::set<int> topics{kFallbackHelpTopic, kDefaultHelpTopic};
    for (const TopicRange& row : kMenuItemTopics) topics.insert(row.topic);
    for (const TopicRange& row : kControlTopics) topics.insert(row.topic);
    for (const TopicRange& row : kDialogTopics) topics.insert(row.topic);
    return {topics.begin(), topics.end()};
}
