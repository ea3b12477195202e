#pragma once
// Values of the model that no soil and no run can have, refused before a run starts: they would give
// meaningless results, or a run that never ends.

// 1 when the run may start; 0 after the message that names the material, function or time step and the
// value:
//   9640  a hydraulic conductivity of 0 or less in the conductivity function of a material in use
//   9641  a water content outside 0..1 in the water-content function of a material in use
//   9642  a conductivity ratio of 0 or less of a material in use
//   9643  a unit weight of water of 0 or less
//   9644  a maximum number of iterations below 1
//   9645  a minimum increment of 0 or less with adaptive time stepping (a transient run)
//   9646  a time step increment of 0 or less (a transient run)
//   9647  with adaptive time stepping, a step that does not end after the step before it (the first
//         after 0)
//   9648  with adaptive time stepping, a minimum increment that would take more than kMostSubSteps
//         sub-steps to reach the run's end
int CheckRunValues();
