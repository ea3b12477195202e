#pragma once
// Starting a model from files of other kinds: the older keyword format of the product's predecessor
// (import kind 7) and the mesh of a sibling product's data file (the other import kinds). Both read
// only what a mesh needs (nodes, elements, materials and a few settings) into a model that NewModel
// has reset; everything else keeps its defaults.
//
// Both read through the program's line reader state (the caller resets it before and sends "clearbuf"
// after), return 1 at the end of the file, and on failure return 0 after one message that names the
// line, with the model exactly as it was before the call.

// The older keyword format: TITLE, CONTROL, UNITS, CONVERGE, SOIL, NODE and ELEMENT, keyword lines with
// their count after a separator character, values separated by a separator character.
int ReadOldFormatFile(int file);

// The NODE, ANALYSIS and ELEMENT sections of a sibling product's data file. Node and element numbers
// outside 1 to the count of their section are refused. `importKind` names the product and does not
// change the reading.
int ImportSiblingMesh(int file, int importKind);
