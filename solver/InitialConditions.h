#pragma once
// The state a run starts from, loaded before the calculation thread starts.

#include "framework/InitialConditionFiles.h"

// Fills the heads (with their previous-step and previous-iteration copies), temperatures and
// concentrations for the initial-condition files of the run:
//   None        a transient run outside the plan view starts from the initial water table when the
//               data file has one (the pressure head limited to the table's largest suction), every
//               other run from zero pressure at every node;
//   Head        the earlier run's head file also gives the nodal water fluxes and cumulative volumes;
//   HeadAndK    with the conductivity and ice content of every integration point from the same run's
//               material-property file;
//   PwpOnly     the stress partner's pore-water pressures, averaged to the nodes, above the elevations;
//   HeadAndPwp  those pressure heads added to the head file's heads.
// A run from step 2 on with a head file also continues the cumulative tables of the step before
// (RestartTables.h). Files whose rows name nodes or points the model does not have are refused as
// belonging to another mesh. 1, or 0 after a message.
int ReadInitialConditions(InitialConditionFileSet files);
