#pragma once
// When two states of the model count as equal for a snapshot. Numbers must be equal as values, texts
// equal character by character; a few fields are held but not compared (a node's cached page position
// and work mark, the two unnamed words of a record). Blocks compare their allocated sizes before
// their records, so that a comparison stops early.

#include "model/ModelStore.h"

// The model tables and settings records of two stores, in the snapshot's order: analysis settings
// (phase-change temperature and latent heat within the editors' relative tolerance; the title block
// and start step left out), convergence, time settings and steps, materials, the ten function tables,
// flux sections, water-table lines, nodes, elements, edges, the pole and the climate data set (its
// description and set number left out).
bool ModelStoresEqual(const DefineModelStore& a, const DefineModelStore& b);
