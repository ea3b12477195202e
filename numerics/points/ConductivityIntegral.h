#pragma once
// The integral of a material's hydraulic conductivity over pressure, Phi(p) = integral of K dp, and the
// Kirchhoff mean of K between two pressures, (Phi(b) - Phi(a)) / (b - a): the conductance that carries
// steady capillary flow between two points held at those pressures exactly, however steeply K falls
// between them. K comes from the material's log10 K curve (Hermite segments, held at its end values
// beyond its ends). It spans many orders of magnitude, so each segment is integrated by Gauss-Legendre
// on sub-intervals over which log10 K moves by at most half a decade (finer where the curve is steep);
// the integral up to each row is tabled once per curve.

#include <vector>

#include "numerics/properties/SolverCurvePoint.h"

class CConductivityIntegral {
public:
    // The Kirchhoff mean k of K over [a, b] and its derivatives with respect to a and b.
    struct Mean {
        double k = 0.0;
        double dkda = 0.0;
        double dkdb = 0.0;
    };

    // Takes the curve's rows (x ascending, y = log10 K) and tables the integral up to each row.
    void Assign(const SolverCurvePoint* rows, int count);
    void Assign(const std::vector<SolverCurvePoint>& rows) {
        Assign(rows.data(), static_cast<int>(rows.size()));
    }
    // Whether these are the rows the table was made from.
    [[nodiscard]] bool Holds(const SolverCurvePoint* rows, int count) const;
    [[nodiscard]] bool Holds(const std::vector<SolverCurvePoint>& rows) const {
        return Holds(rows.data(), static_cast<int>(rows.size()));
    }

    // K at p; 0 without rows.
    [[nodiscard]] double Conductivity(double p) const;
    // d K / d p at p; 0 beyond the curve's ends, where K is held.
    [[nodiscard]] double ConductivitySlope(double p) const;
    // One end of the integrals between a pressure and others: the curve's segment it falls in and the
    // integrals from it to that segment's ends, each worked out once, when an integral first needs it,
    // for every pair the pressure belongs to (an element's node takes part in several).
    class End {
    public:
        explicit End(double pressure = 0.0) : p(pressure) {}
        double p;

    private:
        friend class CConductivityIntegral;
        int upSegment = -1;    // of max(p, first row), where the integral runs up from p
        int downSegment = -1;  // of min(p, last row), where it runs down to p
        bool haveUp = false, haveDown = false;
        double up = 0.0;    // from max(p, first row) to the top of its segment
        double down = 0.0;  // from the bottom of its segment to min(p, last row)
    };

    // The integral of K from a to b (negative when b < a).
    [[nodiscard]] double Integral(double a, double b) const {
        End ea(a), eb(b);
        return Integral(ea, eb);
    }
    [[nodiscard]] double Integral(End& a, End& b) const;
    // (Phi(b) - Phi(a)) / (b - a), dk/db = (K(b) - k) / (b - a) and dk/da = (K(a) - k) / (a - b); K and
    // half its slope at the middle while K hardly differs between a and b.
    [[nodiscard]] Mean KirchhoffMean(double a, double b) const {
        return KirchhoffMean(a, b, Conductivity(a), Conductivity(b));
    }
    // The same with K(a) and K(b) known.
    [[nodiscard]] Mean KirchhoffMean(double a, double b, double Ka, double Kb) const {
        End ea(a), eb(b);
        return KirchhoffMean(ea, eb, Ka, Kb);
    }
    [[nodiscard]] Mean KirchhoffMean(End& a, End& b, double Ka, double Kb) const;

private:
    [[nodiscard]] double LogConductivity(double p) const;
    // The integral over [from, to] inside segment k.
    [[nodiscard]] double SegmentIntegral(int k, double from, double to) const;

    std::vector<SolverCurvePoint> rows_;
    std::vector<double> cumulative_;  // the integral from the first row to each row
    bool constant_ = true;            // one row, or two of one value: K is that value everywhere
};
