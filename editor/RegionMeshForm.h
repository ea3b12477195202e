#pragma once
// The region dialog without its window: the element counts it proposes from the mesh that already
// touches the region, the rules that keep counts, opening radius, liner and centre consistent, and the
// life of one dialog: previews that replace each other in the tables, OK that joins the final mesh to
// the model as one undo step, and Cancel that puts settings and tables back as they were.
//
// Everything works on the process-wide model and the Draw Elements tool's settings
// (TheDrawElementsTool().region), on the user-interface thread.
#include <cstdint>

#include "mesh/RegionMeshSettings.h"

// The region's corner coordinates as the dialog keeps them.
struct RegionCorners {
    int count = 0;  // 3 or 4
    double x[4] = {};
    double y[4] = {};
};
RegionCorners ReadRegionCorners(const RegionMeshSettings& settings);

// Whether (qx, qy) lies on the segment (x0, y0)-(x1, y1) within the tolerances of the count proposal.
bool PointOnRegionSide(double qx, double qy, double x0, double y0, double x1, double y1);
// Sets E1 and E2 from the edge rows that lie on the region's sides, else from the side lengths.
void ProposeRegionCounts(RegionMeshSettings& settings);
// Counts below 1 become 1 (E1 is 1 when its field is disabled); with three corners and a structured
// pattern the larger count is raised to the next multiple of the smaller.
void AdjustRegionCounts(RegionMeshSettings& settings, bool e1Enabled);
// The elements on side 3 of a Transition mesh: E1 * 2^E2.
std::int64_t TransitionSideThreeCount(int e1, int e2);

// The largest opening radius allowed at (cx, cy): 0.8 of the nearest side's distance when the centre
// is inside every side (HalfOpening ignores side 1), else -1.
double LargestOpeningRadius(const RegionCorners& corners, MeshPattern pattern, double cx, double cy);
// Centre, radius, rings, liner and fill as every pattern change sets them.
void ApplyOpeningDefaults(RegionMeshSettings& settings, const RegionCorners& corners);
// A typed radius that with the liner would not fit, or is not above 0, becomes allowed - liner.
float FitOpeningRadius(float radius, float liner, double allowed);
// A negative liner becomes 0, one too thick for the radius is cut, one no thicker than 0.005 of side 1
// becomes 0.
float FitLinerThickness(float liner, float radius, double allowed, const RegionCorners& corners);
// Takes a typed centre coordinate (axis 0: x, 1: y); a HalfOpening centre stays on side 1. When no
// radius, or not the settings' radius, fits at the new centre, the centre stays as it was (false).
bool TypeOpeningCentre(RegionMeshSettings& settings, const RegionCorners& corners, int axis, double value);

// Refuses, with a message, a region that is not convex or an opening whose radius is not above 0.
int CheckRegionMeshSettings(const RegionMeshSettings& settings);
// 1 when the mesh has fewer than 10 000 elements or the user answers Yes to the warning.
int ConfirmLargeRegionMesh(const RegionMeshSettings& settings);

struct RegionMeshSession {
    RegionMeshSettings saved;  // as at opening, for Cancel
    RegionCorners corners;
    int previewInTables = 0;
};
// Opening: saves the table counts, proposes E1 and E2, copies the corners, applies the opening
// defaults and keeps the settings for Cancel.
void OpenRegionMeshSession(RegionMeshSession& session);
// Takes back a preview, then, when the settings pass the checks and the question, generates a new
// one. Returns 1 when a preview is in the tables.
int PreviewRegionMesh(RegionMeshSession& session, const RegionMeshSettings& settings);
// Takes the preview away without a new one.
void RemoveRegionPreview(RegionMeshSession& session);
// OK: generates the final mesh once from `settings`, joins it to the model, marks the model modified
// and records one undo step. 1 when the dialog is done (a join that fails has taken the mesh and the
// corners away after its message); 0 when the settings were refused, the question declined or the
// generation failed (the dialog stays open).
int AcceptRegionMesh(RegionMeshSession& session, const RegionMeshSettings& settings);
// Cancel: removes preview and corner placeholders and puts the opening settings back.
void CancelRegionMesh(RegionMeshSession& session);
// Moves each corner to the next one's position, refits the opening to the new default centre and
// regenerates a preview that was in the tables. 1; 0 when the settings did not pass.
int RotateRegionCorners(RegionMeshSession& session, RegionMeshSettings& settings);
