#pragma once
// A function of the temperature alone, kept for the last few temperatures it was asked for. The points
// of a run whose temperatures are held share a handful of temperatures: the sums that interpolate a
// point's temperature from its nodes' round differently with the point's shape functions.

#include "numerics/equations/SameBits.h"

template <int Slots>
class CTemperatureMemo {
public:
    // f(t), from a kept value where t is one of the last `Slots` temperatures to the bit.
    template <class Function>
    double Get(double t, Function&& f) {
        for (int k = 0; k < count_; ++k)
            if (SameBits(temperatures_[k], t)) return values_[k];
        const double value = f(t);
        temperatures_[next_] = t;
        values_[next_] = value;
        next_ = next_ + 1 == Slots ? 0 : next_ + 1;
        if (count_ < Slots) ++count_;
        return value;
    }

private:
    double temperatures_[Slots] = {};
    double values_[Slots] = {};
    int count_ = 0;
    int next_ = 0;
};
