#pragma once
// The definition program's model as a DXF drawing: the same view options choose the same layers as on
// the page (elements and their fills, material and boundary edges, node and condition symbols with
// node numbers, sketch objects, flux sections, the initial water table, the axes and the pole of the
// infinite elements), but every coordinate is a model coordinate and every size follows from the
// extents of the drawing. Pictures, hatch patterns and line widths have no DXF form and are left out.

#include <string>

class DxfOutput;

// The sizes of the DXF drawing, from its extents box (x minimum, y minimum, x maximum, y maximum):
// the node and element number heights and the symbol size (half the node number height). A box of
// no width or height counts as 1 in that direction.
struct ModelDxfSizes {
    double nodeText = 0.0, elementText = 0.0, symbol = 0.0;
};
ModelDxfSizes ComputeModelDxfSizes(const float box[4]);

// The extents box the DXF header carries: the drawing's, or (0, 0) to (1, 1) when nothing is drawn.
void ModelDxfExtents(float box[4]);

// Writes the whole drawing: header, the one layer, the entities and the end of file. Nothing without
// an output or before the model's tables exist.
void WriteModelDxf(DxfOutput* out);

// The export of the model as a DXF file at `path`, whole or not at all. Returns 1; 0 after "Cannot
// write to disk." with the path (the file at `path` is then as it was).
int ExportModelDxf(const std::string& path);
