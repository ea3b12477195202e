#pragma once
// Newton's step for a node that wets from dry soil, taken along its water content. Ahead of a wetting
// front in a dry, coarse soil the flux into a node hardly depends on the node's own pressure, and its
// water content hardly on its pressure there, so Newton's linear step throws the node thousands of
// metres of head towards wet: the storage the step asks for, at the slope of the dry end, is reached only
// far beyond. The step is taken instead to where the water content is what the linear step gives it,
// theta(p) = theta(p0) + C(p0) (p - p0), which lies short of the linear step wherever the curve bends
// up; the iterations then carry the front across the nodes in a few Newton steps. A step of less than a
// tenth of the node's suction or a centimetre of head (near saturation the curve is nearly flat, and its
// tangent would hold the node in place), a drying one and one where the curve bends down are taken as
// they are, so the converged iterations, and with them the answer, are those of Newton's method.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "curves/WaterContent.h"
#include "numerics/properties/SolverCurvePoint.h"

class CSoilModel;

class CWettingStep {
public:
    // Notes the water-content function of each node: that of the first element of it whose material
    // has one. False (after nothing was noted) when the model cannot be read or there is no memory.
    bool Prepare(const CSoilModel& soil);
    // The pressure node `node` (from 0) takes from `before` in a Newton iteration whose linear step gives
    // it `linear`.
    [[nodiscard]] double Pressure(std::size_t node, double before, double linear) const;
    // Where a node that wetted from `earlier` to `now` over the last step starts the next one: where its
    // water content has gone on by `share` of the last step's gain, at most to saturation (0). A front
    // moving at a steady pace carries its water content, not its head, forward by equal amounts a step:
    // the head of a node it reaches rises by decades. A node that did not wet, or is saturated, starts
    // where it stands.
    [[nodiscard]] double Continued(std::size_t node, double earlier, double now, double share) const;
    // As Continued from pressures[2] to pressures[3], for a node whose pressures at the starts of the
    // last three steps and now are `pressures` (oldest first), over steps of `lengths`. Where the node
    // wetted over all three, the last gain is scaled by the pace: the rate of its gain changed from step
    // to step by a factor, and that factor by as much again (a gain that doubled and then grew by half
    // goes on by an eighth more), at most fourfold. Near the front the gains grow and shrink
    // by such factors, and a gain carried on unchanged fell short of where the step ended by more than
    // the iterations' tolerance.
    [[nodiscard]] double ContinuedAtPace(std::size_t node, const double (&pressures)[4],
                                         const double (&lengths)[3], double share) const;

private:
    struct Function {
        WaterContentFunctionView<SolverCurvePoint> view;
        std::vector<SolverCurvePoint> points;
    };
    [[nodiscard]] const Function* FunctionOf(std::size_t node) const;
    // Where a node of `function` at `now` (water content atNow) starts once its content has gained `gain`.
    [[nodiscard]] double ContinuedBy(const Function& function, double now, double atNow, double gain) const;
    [[nodiscard]] double WaterContent(const Function& function, double p) const;
    // The pressure between `low` and `high` (water contents atLow < target < atHigh) at which the curve
    // holds `target`.
    [[nodiscard]] double PressureAt(const Function& function, double target, double low, double atLow,
                                    double high, double atHigh) const;

    std::vector<Function> functions_;
    // Each node's function (an index into functions_, -1 for none); empty when every node of an element
    // has the one. Nodes from coveredNodes_ on belong to no element with a function.
    std::vector<std::int32_t> nodeFunction_;
    std::size_t coveredNodes_ = 0;
    double maximumSuction_ = 0.0;
    double leastStep_ = 0.0;  // the least pressure step taken along the curve
};
