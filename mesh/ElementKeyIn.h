#pragma once
// The model half of the Key In Elements dialog: elements typed by number, nodes, material, integration
// order, thickness and infinity directions into a private copy of the element table, which OK puts in
// place of the model's.

#include <cstdint>

#include "mesh/KeyInCopy.h"
#include "model/ModelRecords.h"

using ElementKeyInCopy = KeyInCopy<DefineElement>;

// What the dialog shows of an element.
struct KeyedElement {
    std::int32_t number = 0;
    std::int32_t nodes[kElementNodeSlots] = {};  // 0 = empty slot; slot 4 empty makes a triangle
    std::uint8_t material = 0;
    std::uint8_t integrationOrder = 0;
    float thickness = 1.0f;
    InfinityDirection xInfinity = InfinityDirection::None;
    InfinityDirection yInfinity = InfinityDirection::None;
};

// The integration orders an element may take: 1 and 3 for a triangle, 4 and 9 for a quadrilateral;
// the first of the pair is the dialog's default for a quadrilateral, the second for a triangle.
struct IntegrationOrderChoices {
    int first, second, preferred;
};
IntegrationOrderChoices IntegrationOrdersFor(bool quadrilateral);

// Checks the node slots against the model's node table in slot order: the three first corners and
// each other non-zero number must be a used node (kKeyInCannotFindNode) and no later slot may repeat it
// (kKeyInSameNodeTwice, naming the later slot). 0 when they are sound, else the message with `slot`
// (0-based) the field at fault.
int CheckKeyedElementNodes(const std::int32_t (&nodes)[kElementNodeSlots], int& slot);

// Stores an element in the copy: a new number gets a cleared record (the copy grows, empty slots
// between), a used number keeps the fields the dialog does not show. A thickness of 0 or less, or a
// number above kMaxKeyInNumber, is refused. 1; 0 after a message (the copy unchanged): the node
// messages of CheckKeyedElementNodes, "Data value must be a valid floating point number > 0.", the
// number's, or "Not enough memory available.".
int StoreKeyedElement(ElementKeyInCopy& copy, const KeyedElement& element);

// The fields of a record as the dialog shows them.
KeyedElement KeyedElementOf(const DefineElement& element);

// Puts the copy in place of the element table, places or removes the infinite-element pole, rebuilds
// the edge table keeping the edge conditions of sides that still exist, brings node and edge
// conditions into step, marks the model modified and records an undo point. 1; 0 after a message with
// the model as it was.
int CommitKeyedElements(const ElementKeyInCopy& copy);
