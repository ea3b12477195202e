#pragma once
// What a review of the boundary nodes did (BoundaryReview.h); the values are the codes the drivers
// compare. A driver's first pass counts as following a review that switched nothing. Apart from the
// review, so that the convergence test can take it without depending on the review's flux computation.

enum class ReviewResult : int { Failed = -1, NoneSwitched = 0, Switched = 1 };
