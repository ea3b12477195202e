#pragma once
// Messages of the element kernel (texts in the solver's string table).

// "Area of finite element #" <number> " is zero or negative.\nVerify data in PELLORA DEFINE."
constexpr int kFiniteAreaMessage = 1194;
constexpr int kFiniteAreaMessageEnd = 1195;
// "Area of infinite element #" <number> " is zero or negative.\nCheck Position of Pole & ..."
constexpr int kInfiniteAreaMessage = 1196;
constexpr int kInfiniteAreaMessageEnd = 1197;
// An element index or a node number that the model store does not hold.
constexpr int kMissingElementMessage = 9401;
constexpr int kMissingNodeMessage = 9402;

// Shows, with the caption "Error", that the element with the 1-based number has a Jacobian
// determinant that is not positive: with the infinite-element texts (pole or direction wrong) when
// `infiniteTexts` is true, the finite-element texts otherwise. Returns 0 for the caller to pass on.
int ShowElementAreaMessage(long elementNumber, bool infiniteTexts);
