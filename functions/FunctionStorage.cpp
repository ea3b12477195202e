/*
 * Saves what the function editor holds, either by deleting the function or by storing the form as
 * its record. CheckFunctionBeforeSave asks the questions and makes the first refusals, then picks
 * one of the two. Both finish the steps that can fail before they change a record, so a refusal
 * leaves the function as it was. A changed boundary type is carried into the nodes and edges that
 * use the function, and Commit then marks the model, records the undo step and sets the end
 * result. The kind, the estimates and the type at load come from the shared editor state.
 */
#include "functions/FunctionStorage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "curves/CurveSliders.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "mesh/EdgeTable.h"
#include "model/FunctionSectionReader.h"
#include "model/ModelStore.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"
#include "platform/core/Assert.h"

namespace {

constexpr std::size_t kDescriptionCharacters = 79;

// Asks an OK/Cancel question captioned "Warning"; true for OK.
bool ConfirmWarning(const FunctionEditorForm& dialog, int textId, unsigned buttons = pellora::MB_OKCANCEL) {
    std::string caption = LoadProgramString(kWarningCaption);
    std::string text = LoadProgramString(textId);
    return ShowCaptionedMessage(dialog.owner, buttons | pellora::MB_ICONWARNING, caption.c_str(),
                                text.c_str()) == pellora::IDOK;
}

double FieldNumber(const FunctionEditorForm& dialog, int id) {
    return dialog.Has(id) ? ConvertFieldReal(dialog.Control(id).text.c_str()) : 0.0;
}

bool InUse(const DefineNode& node) {
    return node.number != 0;
}

template <class Test>
bool AnyNode(Test test) {
    const NodeTable& nodes = Model().nodes;
    for (std::size_t i = 0; i < nodes.Count(); ++i)
        if (InUse(nodes[i]) && test(nodes[i])) return true;
    return false;
}

// Edges are tested with no check for use, unlike nodes. A removed condition has function 0, so a
// test for 0 would match edges without one; function numbers start at 1.
template <class Test>
bool AnyEdge(Test test) {
    const EdgeTable& edges = Model().edges;
    for (std::size_t i = 0; i < edges.Count(); ++i)
        if (test(edges[i])) return true;
    return false;
}

// The message that forbids deleting function `number` of `kind` while the model still names it, or 0.
int ReferenceThatForbidsDeletion(FunctionKind kind, int number) {
    const auto fn = static_cast<std::uint8_t>(number);
    const MaterialTable& materials = Model().materials;
    // Takes a pointer to the member to compare, so four kinds share one search over the materials
    // in use.
    auto material = [&](auto field) {
        for (std::size_t i = 0; i < materials.Count(); ++i)
            if (materials[i].number != 0 && materials[i].*field == fn) return true;
        return false;
    };
    switch (kind) {
        case FunctionKind::Conductivity:
            return material(&MaterialRecord::conductivityFunction) ? kMaterialReferenceMessage : 0;
        case FunctionKind::WaterContent:
            return material(&MaterialRecord::waterContentFunction) ? kMaterialReferenceMessage : 0;
        case FunctionKind::ThermalConductivity:
            return material(&MaterialRecord::thermalConductivityFunction) ? kMaterialReferenceMessage : 0;
        case FunctionKind::SpecificHeat:
            return material(&MaterialRecord::specificHeatFunction) ? kMaterialReferenceMessage : 0;
        case FunctionKind::Boundary:
            if (AnyNode([fn](const DefineNode& n) {
                    return n.hydraulicFunction == fn || n.thermalFunction == fn || n.gasFunction == fn;
                }))
                return kNodeReferenceMessage;
            if (AnyEdge([fn](const DefineEdge& e) { return e.waterFunction == fn || e.gasFunction == fn; }))
                return kEdgeReferenceMessage;
            return 0;
        case FunctionKind::Modifier:
            if (AnyNode([fn](const DefineNode& n) {
                    return n.hydraulicModifier == fn || n.thermalModifier == fn || n.gasModifier == fn;
                }))
                return kNodeReferenceMessage;
            if (AnyEdge([fn](const DefineEdge& e) { return e.waterModifier == fn || e.gasModifier == fn; }))
                return kEdgeReferenceMessage;
            return 0;
        case FunctionKind::LeafAreaIndex:
            return AnyNode([fn](const DefineNode& n) { return n.laiFunction == fn; }) ? kNodeReferenceMessage
                                                                                      : 0;
        case FunctionKind::PlantMoistureLimiting:
            return AnyNode([fn](const DefineNode& n) { return n.pmlFunction == fn; }) ? kNodeReferenceMessage
                                                                                      : 0;
        case FunctionKind::RootDepth:
            return AnyNode([fn](const DefineNode& n) { return n.rdFunction == fn; }) ? kNodeReferenceMessage
                                                                                     : 0;
        case FunctionKind::GrainSize:
            return 0;
    }
    return 0;
}

void Commit(FunctionEditorForm& dialog) {
    SetModelModified();
    if (FunctionUndoCommit())
        FunctionUndoCommit()();
    else
        TheUndoRedo().Commit(0);
    dialog.endResult = 1;
}

void DeleteFunction(FunctionEditorForm& dialog, FunctionTable& table, int number) {
    // No record has this number, so there is nothing to undo: the dialog ends without a mark or a
    // commit.
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) {
        dialog.endResult = 1;
        return;
    }
    if (int message = ReferenceThatForbidsDeletion(EditorState().kind, number)) {
        ShowStringMessage(dialog.owner, message);
        return;
    }
    // The records the table keeps from here on; the blocks of the others are released once the table
    // has its new size.
    std::size_t count = table.Count();
    // Deleting the last record also drops the empty slots before it, so the count ends on a number
    // in use. With records 1, 0, 0, 4 and 4 deleted, i goes 2, 1, 0 and the count becomes 1; with
    // none left it stays 0. Deleting from the middle keeps the count, so the other functions keep
    // their numbers.
    if (static_cast<std::size_t>(number) == count) {
        count = 0;
        for (std::size_t i = static_cast<std::size_t>(number) - 1; i-- > 0;)
            if (table[i].number != 0) {
                count = i + 1;
                break;
            }
    }
    // A shrinking table keeps at least one record and discards the rest, whose blocks go with them.
    const bool shrinks = count != table.Count();
    std::vector<FunctionCurve> released;
    try {
        // Copies of the records are taken first, because the resize below discards the originals
        // and with them the pointers to their blocks. Nothing has changed yet, so running out of
        // memory here loses nothing.
        released.push_back(table[static_cast<std::size_t>(number) - 1]);
        // The deleted record is already in the list and must not enter twice, or its blocks would
        // be released twice. With a count of 1, number 4 and a capacity of 8, this adds indexes 1,
        // 2 and 4 to 7.
        for (std::size_t i = std::max<std::size_t>(count, 1); shrinks && i < table.Capacity(); ++i)
            if (i != static_cast<std::size_t>(number) - 1) released.push_back(table[i]);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return;
    }
    if (shrinks && !ResizeTable(table, count)) {
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return;
    }
    // The blocks go once the resize has worked; before that, the table still needs them if the
    // call has to return.
    for (FunctionCurve& record : released) ReleaseFunctionBlocks(record);
    // The slot can still exist, after a deletion from the middle or of the sole record. Its
    // pointers are stale now, so it is blanked.
    if (static_cast<std::size_t>(number) <= table.Capacity())
        table[static_cast<std::size_t>(number) - 1] = FunctionCurve{};
    table.SetCount(count);
    Commit(dialog);
}

BoundaryFunctionType BoundaryCodeOfForm(const FunctionEditorForm& dialog) {
    const int position = dialog.Control(kBoundaryTypeComboId).position;
    auto checked = [&](int id) { return dialog.Control(id).checked; };
    switch (position) {
        case kHeadVsTime:
            return checked(kHeadNoOutflowCheckId) ? BoundaryFunctionType::HeadNoOutflow
                                                  : BoundaryFunctionType::Head;
        case kHeadVsVolume:
            return checked(kVolumeNoOutflowCheckId) ? BoundaryFunctionType::HeadVolumeNoOutflow
                                                    : BoundaryFunctionType::HeadVolume;
        case kTotalFluxVsTime:
            return BoundaryFunctionType::TotalFlux;
        case kUnitFluxVsTime:
            return checked(kHeadAtElevationCheckId) ? BoundaryFunctionType::UnitFluxHeadAtElevation
                                                    : BoundaryFunctionType::UnitFlux;
        case kTemperatureVsTime:
            return BoundaryFunctionType::Temperature;
        case kGasConcentrationVsTime:
            return BoundaryFunctionType::GasConcentration;
        case kGasTotalFluxVsTime:
            return BoundaryFunctionType::GasTotalFlux;
        default:
            return BoundaryFunctionType::GasUnitFlux;
    }
}

bool IsEdgeCode(int code) {
    return code == static_cast<int>(BoundaryFunctionType::UnitFlux) ||
           code == static_cast<int>(BoundaryFunctionType::UnitFluxHeadAtElevation);
}
// Relies on the enum keeping the hydraulic types in one run from Head to PressureHead.
bool IsHydraulicCode(int code) {
    return code >= static_cast<int>(BoundaryFunctionType::Head) &&
           code <= static_cast<int>(BoundaryFunctionType::PressureHead);
}

// The nodes and edges that use boundary function `number` follow its stored code. Returns whether an
// edge condition was removed (the nodes then need reconciling with the edges).
bool FollowBoundaryCode(int number, int positionAtLoad, int code, int qCodeAtLoad) {
    const auto fn = static_cast<std::uint8_t>(number);
    DefineModelStore& model = Model();
    bool removed = false;
    // The position at load tells where the users are: outside plan view, a water or gas unit flux
    // function is looked for on edges, and anything else falls through to the nodes below.
    if (!model.IsPlanView() && positionAtLoad == kUnitFluxVsTime) {
        // The same edge type as at load leaves nothing to follow. A switch between the two edge
        // types goes on, to retype the end nodes.
        if (IsEdgeCode(code) && code == qCodeAtLoad) return false;
        for (std::size_t i = 0; i < model.edges.Count(); ++i) {
            DefineEdge& edge = model.edges[i];
            if (edge.waterFunction != fn) continue;
            if (IsEdgeCode(code)) {
                // Node numbers start at 1, so an end of 0 or one past the table is skipped, and
                // the index is the number less one.
                for (std::int32_t end : {edge.node1, edge.node2})
                    if (end >= 1 && static_cast<std::size_t>(end) <= model.nodes.Count())
                        model.nodes[static_cast<std::size_t>(end) - 1].hydraulicType =
                            static_cast<HydraulicBoundaryType>(code);
            } else {
                // The new type cannot act on an edge, so the whole water condition goes, modifier
                // included.
                edge.waterFlux = 0.0f;
                edge.waterFunction = 0;
                edge.waterModifier = 0;
                edge.hasWaterFlux = 0;
                removed = true;
            }
        }
        return removed;
    }
    if (!model.IsPlanView() && positionAtLoad == kGasUnitFluxVsTime) {
        if (code == static_cast<int>(BoundaryFunctionType::GasUnitFlux)) return false;
        for (std::size_t i = 0; i < model.edges.Count(); ++i) {
            DefineEdge& edge = model.edges[i];
            if (edge.gasFunction != fn) continue;
            edge.gasFlux = 0.0f;
            edge.gasFunction = 0;
            edge.gasModifier = 0;
            edge.hasGasFlux = 0;
            removed = true;
        }
        return removed;
    }
    for (std::size_t i = 0; i < model.nodes.Count(); ++i) {
        DefineNode& node = model.nodes[i];
        if (!InUse(node) || node.hydraulicFunction != fn) continue;
        // An edge code cannot act on a node outside plan view, and a thermal or gas code never drives a
        // hydraulic condition.
        if (!IsHydraulicCode(code) || (IsEdgeCode(code) && !model.IsPlanView())) {
            ClearHydraulicBoundary(node);
            continue;
        }
        node.hydraulicType = static_cast<HydraulicBoundaryType>(code);
        switch (node.hydraulicType) {
            case HydraulicBoundaryType::Head:
            case HydraulicBoundaryType::HeadNoOutflow:
            case HydraulicBoundaryType::HeadVolume:
            case HydraulicBoundaryType::HeadVolumeNoOutflow:
            case HydraulicBoundaryType::PressureHead:
                node.hydraulicModifier = 0;
                break;
            default:
                break;
        }
    }
    return false;
}

// The questions of a boundary function whose type moves between nodes and edges. False when the user
// cancels.
bool ConfirmBoundaryTypeChange(FunctionEditorForm& dialog, int number) {
    const FunctionEditorState& state = EditorState();
    if (state.kind != FunctionKind::Boundary || Model().IsPlanView()) return true;
    const auto fn = static_cast<std::uint8_t>(number);
    const int now = dialog.Control(kBoundaryTypeComboId).position;
    const int before = state.boundaryPositionAtLoad;
    // A question comes up when some edge or node would be affected. Going from head to total flux
    // stays on the nodes and passes without one, as does a function that nothing uses.
    if (before == kUnitFluxVsTime && now != kUnitFluxVsTime &&
        AnyEdge([fn](const DefineEdge& e) { return e.waterFunction == fn; }))
        return ConfirmWarning(dialog, kEdgeToNodeQuestion);
    if (before != kUnitFluxVsTime && now == kUnitFluxVsTime &&
        AnyNode([fn](const DefineNode& n) { return n.hydraulicFunction == fn; }))
        return ConfirmWarning(dialog, kNodeToEdgeQuestion);
    return true;
}

// Reads the rows, builds a complete record outside the table, then puts it in. Every return before
// that last step leaves the old record and its blocks in place, so the user can correct the form
// and save again.
void StoreFunction(FunctionEditorForm& dialog, FunctionTable& table, int number) {
    FunctionEditorState& state = EditorState();
    const FunctionKind kind = state.kind;
    const std::vector<std::string>& rows = dialog.Rows();
    std::vector<CurvePoint> points;
    for (const std::string& row : rows) {
        int index = 0;
        double x = 0.0, y = 0.0;
        if (std::sscanf(row.c_str(), "%d %lf %lf", &index, &x, &y) != 3) {
            ShowStringMessage(dialog.owner, kInvalidDataMessage);
            return;
        }
        if (!CheckPointValue(dialog, x, y, true)) return;
        points.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f});
    }
    const bool logSuction = dialog.Has(kUseLogSuctionId) && dialog.Control(kUseLogSuctionId).checked;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // With log suction x has to fall from point to point, otherwise rise: 100, 10, 1 against
        // 1, 10, 100. Equal values are refused both ways. The test runs on the stored floats, so
        // two x values that differ as doubles but round to one float are refused too.
        bool ordered = logSuction ? points[i].x < points[i - 1].x : points[i].x > points[i - 1].x;
        if (!ordered) {
            ShowStringMessage(dialog.owner, kInvalidDataMessage);
            return;
        }
    }

    const std::size_t index = static_cast<std::size_t>(number) - 1;
    // Starting from the old record keeps the fields this form does not set.
    FunctionCurve record = table.InRange(index) ? table[index] : FunctionCurve{};
    // The copied pointers still belong to the record in the table. They are cleared so that the
    // new record does not share blocks that are about to be released.
    record.points = RecordBlock<CurvePoint>{};
    record.curveModel = nullptr;
    record.number = static_cast<std::uint8_t>(number);
    record.pointCount = static_cast<std::int32_t>(points.size());
    if (kind == FunctionKind::Boundary) {
        record.boundaryType = BoundaryCodeOfForm(dialog);
        record.kindIntD = dialog.Control(kCycleFunctionId).checked ? 1 : 0;
        record.kindIntE = dialog.Control(kFunctionTypeComboId).position;
    }
    // Zeroed first, because memcpy brings no terminator and the tail of a longer old description
    // would stay behind.
    std::memset(record.description, 0, sizeof record.description);
    std::string description = dialog.Control(kDescriptionId).text.substr(0, kDescriptionCharacters);
    std::memcpy(record.description, description.data(), description.size());
    record.curveFit =
        static_cast<float>(FitWeightFromSliderPosition(dialog.Control(kFitTrackbarId).position));
    record.curveSegments =
        static_cast<float>(CurveExponentFromSliderPosition(dialog.Control(kSegmentTrackbarId).position));
    record.estimation = state.estimation;
    // The same field feeds different members by kind. For the first two kinds below, it has to be
    // written after the estimation is copied, or the copy would overwrite it.
    const float second = static_cast<float>(FieldNumber(dialog, kSecondValueId));
    if (kind == FunctionKind::ThermalConductivity || kind == FunctionKind::SpecificHeat)
        record.estimation.kindRealC = second;
    else
        record.kindRealH = second;
    record.kindRealG = static_cast<float>(FieldNumber(dialog, kSaturatedValueId));
    record.kindIntF = logSuction ? 1 : 0;
    if (kind == FunctionKind::RootDepth) record.kindIntG = dialog.Control(kTriangularId).checked ? 0 : 1;
    if (!points.empty()) {
        if (!AllocateRecordBlock(record.points, points.size())) {
            ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
            return;
        }
        std::copy(points.begin(), points.end(), record.points.records);
    }
    // A number past the count needs room first. If that fails, the new points have no owner yet
    // and are freed here.
    if (static_cast<std::size_t>(number) > table.Count() &&
        !ReserveRecords(table, static_cast<std::size_t>(number))) {
        FreeRecordBlock(record.points);
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return;
    }

    // Complete: the record takes its place.
    ReleaseFunctionBlocks(table[index]);
    // The closed form leaves the editor here, after the last return, so an earlier refusal still
    // finds it in the editor state.
    record.curveModel = state.closedForm.release();
    table[index] = record;
    if (static_cast<std::size_t>(number) > table.Count()) table.SetCount(static_cast<std::size_t>(number));
    // Edges and nodes follow before the commit, so the function and its users fall into one undo
    // step.
    if (kind == FunctionKind::Boundary &&
        FollowBoundaryCode(number, state.boundaryPositionAtLoad, static_cast<int>(record.boundaryType),
                           state.qCodeAtLoad))
        SyncEdgeBoundariesToNodes();
    Commit(dialog);
}

}  // namespace

// A caller assigns through the reference to install a commit of its own; until then it is empty
// and Commit uses the default step.
std::function<void()>& FunctionUndoCommit() {
    static std::function<void()> commit;
    return commit;
}

// Moves a value outside the range of the kind to the nearest limit. With report false that is
// silent and the point passes; with report true the message is shown and the result is false,
// though the value has been moved already. A modifier y of 1.2 becomes 1.0 either way.
bool CheckPointValue(FunctionEditorForm& dialog, double& x, double& y, bool report) {
    int message = 0;
    auto limit = [&](double& value, double low, double high, int id) {
        if (value < low)
            value = low;
        else if (value > high)
            value = high;
        else
            return;
        message = id;
    };
    const double any = std::numeric_limits<double>::infinity();
    switch (EditorState().kind) {
        case FunctionKind::Boundary:
            // Against volume, x is no time and may be negative.
            if (dialog.Control(kBoundaryTypeComboId).position != kHeadVsVolume)
                limit(x, 0.0, any, kTimeValuesMessage);
            break;
        case FunctionKind::Modifier:
            limit(y, 0.0, 1.0, kPercentageValuesMessage);
            break;
        case FunctionKind::LeafAreaIndex:
            limit(y, 0.0, 5.0, kLeafAreaIndexValuesMessage);
            break;
        case FunctionKind::PlantMoistureLimiting:
            limit(y, 0.0, 1.0, kPlantMoistureValuesMessage);
            break;
        case FunctionKind::RootDepth:
            limit(y, -any, 0.0, kRootDepthValuesMessage);
            break;
        default:
            break;
    }
    if (!message) return true;
    if (!report) return true;
    ShowStringMessage(dialog.owner, message);
    return false;
}

void CheckFunctionBeforeSave(FunctionEditorForm& dialog, FunctionTable& table) {
    FunctionEditorState& state = EditorState();
    const int number = state.number;
    PELLORA_ASSERT(number >= 1 && number <= 255, "the function list opens the editor on a function number");
    if (!ConfirmBoundaryTypeChange(dialog, number)) return;
    const std::size_t rows = dialog.Rows().size();
    const double saturated = FieldNumber(dialog, kSaturatedValueId);
    // With at most one point, the two values have to come together. A saturated value of 0.4 with
    // a second value of 0 puts the focus on the second; 0 with 0.01 puts it on the saturated one;
    // both 0 pass. The negated comparisons count a negative value or a NaN as missing as well.
    if (state.kind == FunctionKind::WaterContent && rows <= 1) {
        const double mv = FieldNumber(dialog, kSecondValueId);
        int missing = 0;
        if (saturated != 0.0 && !(mv > 0.0))
            missing = kSecondValueId;
        else if (mv != 0.0 && !(saturated > 0.0))
            missing = kSaturatedValueId;
        if (missing) {
            ConfirmWarning(dialog, kSinglePointMessage, pellora::MB_OK);
            dialog.FocusAndSelectAll(missing);
            return;
        }
    }
    if (state.closedForm && !state.closedForm->IsValid()) {
        ShowStringMessage(dialog.owner, kInvalidParametersMessage);
        return;
    }
    const bool keepsSaturatedValue =
        state.kind == FunctionKind::Conductivity || state.kind == FunctionKind::WaterContent;
    // A conductivity function with no rows is stored when its saturated value is 0.001 and deleted
    // when it is 0; for kinds that keep no such value, no rows means deletion.
    if (rows == 0 && (!keepsSaturatedValue || saturated == 0.0))
        DeleteFunction(dialog, table, number);
    else
        StoreFunction(dialog, table, number);
}
