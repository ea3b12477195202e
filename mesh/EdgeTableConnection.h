#pragma once
// The model layer builds and searches the element edge table through its hooks (model/ModelStore.h)
// without depending on the mesh layer that keeps it. The program connects them at start-up.

// Installs AddElementEdges and FindEdge of the model's edge table as the model's hooks.
void ConnectEdgeTableToModel();
