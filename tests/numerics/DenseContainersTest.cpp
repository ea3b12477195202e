/*
 * Checks the storage rules of the dense vector and matrix, and the array kernels against values
 * worked out by hand. Resizing sets the shape but returns the capacity, and shrinking leaves the
 * storage and its old values in place, so the tests look through Data() past the shape to see what
 * growth and filling did there. Storage is released by an explicit FreeStorage, once for a block
 * that two vectors hold. The matrix product takes its extents from the target, which must
 * therefore be shaped before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EquationTestSupport.h"
#include "numerics/equations/DenseKernels.h"
#include "numerics/equations/DenseMatrix.h"
#include "numerics/equations/DenseVector.h"

using equation_test::MessageFixture;
using equation_test::OwnedMatrix;

namespace {
// The product test reads the message of a refused product through Texts(). It needs a suite name
// of its own because googletest does not let TEST and TEST_F share one.
class DenseMatrixProduct : public MessageFixture {};
}  // namespace

TEST(DenseVector, GrowsExactlyZeroFillsAndKeepsStorageWhenShrunk) {
    CDenseVector<double> v;
    EXPECT_EQ(v.Begin(), v.End());
    EXPECT_EQ(v.Resize(10), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(v.At(i), 0.0);
        v.At(i) = i + 0.5;
    }
    EXPECT_EQ(v.Resize(0), 10);  // size 0, storage kept
    EXPECT_EQ(v.Size(), 0);
    EXPECT_EQ(v.Capacity(), 10);
    v.Resize(10);
    EXPECT_EQ(v.At(9), 9.5);      // the old values show again
    EXPECT_EQ(v.Reserve(3), 10);  // never shrinks
    EXPECT_EQ(v.Reserve(12), 12);
    EXPECT_EQ(v.Size(), 10);
    EXPECT_EQ(v.At(4), 4.5);
    // Slot 11 lies beyond the size of 10 but inside the capacity of 12, so it is read through
    // Data() rather than At().
    EXPECT_EQ(v.Data()[11], 0.0);
    v.FreeStorage();
    EXPECT_EQ(v.Data(), nullptr);
    EXPECT_EQ(v.Capacity(), 0);
}

TEST(DenseVector, FillingConstructorResizeFillAndViews) {
    CDenseVector<int> none(0, 7);
    EXPECT_EQ(none.Data(), nullptr);
    EXPECT_EQ(none.Begin(), none.End());

    CDenseVector<int> v;
    v.ResizeFill(5, 7);
    EXPECT_EQ(v.Size(), 5);
    EXPECT_EQ(v.Capacity(), 5);
    v.ResizeFill(7, -1);  // only the new elements take the value
    EXPECT_EQ((std::vector<int>(v.Begin(), v.End())), (std::vector<int>{7, 7, 7, 7, 7, -1, -1}));

    CDenseVector<int> filled(3, 4);
    CDenseVector<int> view(filled.Size(), filled.Capacity(), filled.Data());  // adopts, copies nothing
    view.At(1) = 9;
    EXPECT_EQ(filled.At(1), 9);
    // After this the view still holds the old address, so it must be neither read nor freed.
    filled.FreeStorage();  // one holder frees

    CDenseVector<int> negative;
    EXPECT_EQ(negative.Resize(-4), 0);
    EXPECT_EQ(negative.Size(), 0);
    v.FreeStorage();
}

TEST(DenseMatrix, ReserveNeverShrinksAndResizeKeepsStorageOrder) {
    CDenseMatrix m;
    EXPECT_TRUE(m.IsSquare());  // empty
    EXPECT_EQ(m.Resize(8, 8), 64);
    m.Fill(2.0);
    EXPECT_EQ(m.Reserve(2, 2), 64);
    EXPECT_EQ(m.Capacity(), 64);
    m.Resize(2, 3);
    EXPECT_FALSE(m.IsSquare());
    // End() follows the shape, 2 * 3 = 6, and not the 64 elements of storage.
    EXPECT_EQ(m.End() - m.Data(), 6);
    m.Set(1, 2, 5.0);
    m.Add(1, 2, 1.5);
    // Column 2 of row 1 in a matrix of 3 columns is 2 + 1 * 3 = 5, and it holds 5.0 + 1.5.
    EXPECT_EQ(m.Data()[5], 6.5);  // element (r, c) at c + r * cols
    EXPECT_EQ(*m.ElementAddress(1, 2), 6.5);
    m.ResizeFill(3, 3, -1.0);
    // The last element of the 3 x 3 shape is at 2 + 2 * 3 = 8, so index 9 below is the first one
    // outside it.
    EXPECT_EQ(m.At(2, 2), -1.0);
    EXPECT_EQ(m.Data()[9], 2.0);  // beyond the shape, untouched
    EXPECT_EQ(m.Reserve(9, 9), 81);
    EXPECT_EQ(m.Data()[80], 0.0);    // new tail zero-filled
    EXPECT_EQ(m.Data()[63], 2.0);    // contents kept
    // A negative count changes neither shape nor storage; the return value is still the capacity,
    // so a caller cannot recognise the refusal by a zero.
    int capacity = m.Resize(-1, 4);  // refused
    EXPECT_EQ(capacity, 81);
    EXPECT_EQ(m.Rows(), 3);
    m.FreeStorage();
}

TEST(DenseMatrix, PrintGivesCountsThenFixedWidthFields) {
    OwnedMatrix m{{1.0, -2.5e-7}};
    // Each number takes 12 characters with three decimals and is followed by a space, which also
    // leaves one before the line end.
    EXPECT_EQ(m.m.Print(), "1 2\n   1.000e+00   -2.500e-07 \n");
}

TEST_F(DenseMatrixProduct, UsesTheTargetShapeAndRefusesTooSmallOperands) {
    OwnedMatrix a, b, c;
    a.m.Resize(2, 8);
    b.m.Resize(8, 2);
    // The reference sums run over the same 8 inner terms; expected[0][0] is 0.25 * 28 - 0.125 *
    // 140 = -10.5.
    double expected[2][2] = {};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 8; ++k) {
            a.m.Set(i, k, i + 0.25 * k);
            b.m.Set(k, i, 1.0 - 0.5 * k + i);
        }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 8; ++k) expected[i][j] += (i + 0.25 * k) * (1.0 - 0.5 * k + j);
    // The 99s would show in the result if the product added to the target instead of overwriting
    // it.
    c.m.ResizeFill(2, 2, 99.0);
    ASSERT_EQ(c.m.Multiply(a.m, b.m), 1);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_DOUBLE_EQ(c.m.At(i, j), expected[i][j]);

    c.m.Resize(1, 1);  // a target of another shape is not corrected: the 1 x 1 corner only
    ASSERT_EQ(c.m.Multiply(a.m, b.m), 1);
    EXPECT_DOUBLE_EQ(c.m.At(0, 0), expected[0][0]);

    // Three target rows ask for a third row of a. The product returns 0 before it writes, so the
    // 7s stay, and the one message below shows that the 1 x 1 product gave none.
    c.m.ResizeFill(3, 2, 7.0);  // a has only 2 rows
    EXPECT_EQ(c.m.Multiply(a.m, b.m), 0);
    EXPECT_EQ(c.m.At(2, 1), 7.0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Incompatible matrix shapes in a product."});
}

TEST(DenseKernels, ProductsAgainstHandValues) {
    const double a[6] = {1, 2, 3, 4, 5, 6};     // 2 x 3
    const double b[6] = {7, 8, 9, 10, 11, 12};  // 3 x 2
    double c[4] = {-1, -1, -1, -1};
    // The counts are the rows of a, the shared inner count and the columns of b. The first element
    // is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    MultiplyMatrices(c, a, b, 2, 3, 2);
    EXPECT_EQ((std::vector<double>(c, c + 4)), (std::vector<double>{58, 64, 139, 154}));

    double untouched[2] = {5, 5};
    // With no rows or no columns there is no element to write, so the target keeps its values.
    MultiplyMatrices(untouched, a, b, 0, 3, 2);
    MultiplyMatrices(untouched, a, b, 2, 3, 0);
    EXPECT_EQ(untouched[0], 5);

    const double v[3] = {1, 0, -1};
    double y[2] = {9, 9};
    // The rows give 1 - 3 = -2 and 4 - 6 = -2, with nothing left of the 9s.
    MultiplyMatrixVector(y, a, v, 2, 3);
    EXPECT_EQ(y[0], -2);
    EXPECT_EQ(y[1], -2);

    double t[6];
    // The counts describe the source; the result is 3 x 2, so t[1] is a[3] = 4.
    TransposeMatrix(t, a, 2, 3);
    EXPECT_EQ((std::vector<double>(t, t + 6)), (std::vector<double>{1, 4, 2, 5, 3, 6}));

    const double u[2] = {2, 3};
    const double w[2] = {5, -1};
    double o[4];
    OuterProduct(o, u, w, 2);
    EXPECT_EQ((std::vector<double>(o, o + 4)), (std::vector<double>{10, -2, 15, -3}));
}

TEST(DenseKernels, ScaleAndAddReturnTheEndOrNothing) {
    double a[4] = {1, 2, 3, 4};
    const double b[4] = {1, 1, 1, 1};
    // The two counts are multiplied: 2 * 2 elements are doubled, and then 1 * 3 get 1 added. The
    // last one therefore ends at 8 and not 9.
    EXPECT_EQ(ScaleArray(a, 2.0, 2, 2), a + 4);
    EXPECT_EQ(AddArrays(a, b, 1, 3), a + 3);
    EXPECT_EQ((std::vector<double>(a, a + 4)), (std::vector<double>{3, 5, 7, 8}));
    // A zero or negative count returns null and leaves the array as it was.
    EXPECT_EQ(ScaleArray(a, 0.0, 0, 4), nullptr);
    EXPECT_EQ(AddArrays(a, b, 2, -1), nullptr);
    EXPECT_EQ(a[0], 3);
}
