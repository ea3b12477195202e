#pragma once
// Vector operations of the iterative solve. Each checks that its operands have the same length and
// otherwise shows "Incompatible vector lengths in -." (or "+.", or the dot-product text) and returns 0,
// so that the solve fails instead of reading past a vector.

#include <vector>

#include "framework/MessageBox.h"

// out = a - b.
int SubtractVectors(OwnerId owner, std::vector<double>& out, const std::vector<double>& a,
                    const std::vector<double>& b);
// a += s * b.
int AddScaledVector(OwnerId owner, std::vector<double>& a, double s, const std::vector<double>& b);
// a -= s * b.
int SubtractScaledVector(OwnerId owner, std::vector<double>& a, double s, const std::vector<double>& b);
// p = z + s * p.
int ScaleAndAddVector(OwnerId owner, std::vector<double>& p, double s, const std::vector<double>& z);
// out = a . b.
int DotVectors(OwnerId owner, const std::vector<double>& a, const std::vector<double>& b, double& out);
// Euclidean norm.
double VectorNorm(const std::vector<double>& a);
