#pragma once
// Closed-form water-content functions of the definition program. A water-content function whose curve
// fit is "Fredlund & Xing" owns a CFuncFredXing; the graph draws the water content through it and takes its
// plot range from it, and the data file stores its model id and parameter text.
//
// The function reads the saturated water content, the compressibility, the log-suction flag and the
// working points of the function being edited, and the model's engineering unit, through the installed
// FredXingEditedFunction (the function editor installs its working state).

#include <memory>
#include <string>

#include "framework/RealValue.h"

// Where the function graph shows a closed-form function: four single-precision values.
struct CurvePlotRange {
    float left;
    float bottom;
    float right;
    float top;
};

namespace mvx {

class CFunc2D {
public:
    virtual ~CFunc2D() = default;
    virtual RealValue Evaluate(const RealValue& x) const = 0;  // water content at a pressure
    virtual int GetModelId() const = 0;
    virtual CurvePlotRange GetPlotRange() const = 0;
    virtual bool IsValid() const = 0;
    virtual std::unique_ptr<CFunc2D> Clone() const = 0;
    virtual std::string FormatParameters() const = 0;
};

}  // namespace mvx

// What a closed-form function reads of the water-content function being edited.
class FredXingEditedFunction {
public:
    virtual ~FredXingEditedFunction() = default;
    virtual double SaturatedValue() const = 0;   // theta_s
    virtual double Compressibility() const = 0;  // M_v
    virtual bool UsesLogSuction() const = 0;
    virtual int PointCount() const = 0;
    virtual double PointX(int index) const = 0;  // x of a working point (the pressure without log suction)
    virtual int EngineeringUnit() const = 0;     // the model's unit code (1 metres)
};

// Installs the edited function the closed-form functions read (nullptr: none; they then see theta_s 0,
// M_v 0, no points, metres). Returns the one replaced.
const FredXingEditedFunction* InstallFredXingEditedFunction(const FredXingEditedFunction* function);
const FredXingEditedFunction& CurrentFredXingEditedFunction();

// The Fredlund and Xing (1994) water-content function with parameters a, n and m; model id 1.
class CFuncFredXing : public mvx::CFunc2D {
public:
    CFuncFredXing(const RealValue& a, const RealValue& n, const RealValue& m) : a_(a), n_(n), m_(m) {}

    // The water content at pressure x, or at the pressure -10^x when the edited function uses log suction:
    // theta_s x the relative content on the suction side (a above 0), theta_s + M_v x p otherwise.
    RealValue Evaluate(const RealValue& x) const override;
    int GetModelId() const override { return 1; }
    CurvePlotRange GetPlotRange() const override;
    // a, n and m above 2^-16, theta_s and M_v above 0.
    bool IsValid() const override;
    std::unique_ptr<mvx::CFunc2D> Clone() const override;
    std::string FormatParameters() const override;  // "%f %f %f" of a, n, m
    // The lowest and highest pressure of the function: minus the maximum suction, and 0.
    virtual void GetPressureLimits(RealValue& lowest, RealValue& highest) const;

    const RealValue& A() const { return a_; }
    const RealValue& N() const { return n_; }
    const RealValue& M() const { return m_; }

private:
    RealValue a_;
    RealValue n_;
    RealValue m_;
};

// A function from the text "a n m" (the data file's parameter text); none when the text does not hold
// three finite numbers.
std::unique_ptr<CFuncFredXing> CreateFredXingFromText(const char* text);
