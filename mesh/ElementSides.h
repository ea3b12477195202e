#pragma once
// The sides of an element live with the model records, which sorting and verification read too.

#include "model/ElementSides.h"
