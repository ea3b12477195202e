#pragma once
// The model layer builds and searches the element edge table through its hooks (model/ModelStore.h)
// without depending on the mesh layer that keeps it. The program connects them at start-up.

// Installs the edge table and infinite-element operations that the model layer calls as its hooks.
void ConnectEdgeTableToModel();
