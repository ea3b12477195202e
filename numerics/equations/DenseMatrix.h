#pragma once
// Growable row-major matrices behind one interface. CDenseMatrix carries element matrices into the
// sparse systems; it is reshaped for each element so that its storage only grows, and the code that
// declared it frees the storage (FreeStorage) when it is done, as with CDenseVector.

#include <string>

// Element (r, c), both from 0, lives at index c + r * Cols().
template <class T>
class CAbstractMatrix {
public:
    virtual T* ElementAddress(int r, int c) = 0;
    virtual T& At(int r, int c) = 0;
    virtual const T& At(int r, int c) const = 0;
    virtual void Set(int r, int c, const T& v) = 0;
    virtual void Add(int r, int c, const T& v) = 0;
    virtual int Capacity() const = 0;
    virtual void ResizeFill(int r, int c, const T& v) = 0;
    virtual int Resize(int r, int c) = 0;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual bool IsSquare() const = 0;
    virtual T* Data() = 0;
    virtual T* End() = 0;
    virtual void Fill(const T& v) = 0;
    virtual int Multiply(const CAbstractMatrix<T>& a, const CAbstractMatrix<T>& b) = 0;
    virtual std::string Print() const = 0;
    virtual int Reserve(int r, int c) = 0;

protected:
    ~CAbstractMatrix() = default;  // never deleted through the interface
};

class CDenseMatrix final : public CAbstractMatrix<double> {
public:
    CDenseMatrix() = default;

    double* ElementAddress(int r, int c) override { return data_ + c + r * cols_; }
    // No bound checks: callers index within Rows() x Cols().
    double& At(int r, int c) override { return data_[c + r * cols_]; }
    const double& At(int r, int c) const override { return data_[c + r * cols_]; }
    void Set(int r, int c, const double& v) override { data_[c + r * cols_] = v; }
    void Add(int r, int c, const double& v) override { data_[c + r * cols_] += v; }
    int Capacity() const override { return capacity_; }
    // Resize(r, c), then every element of the new shape = v (nothing changes when the storage cannot grow).
    void ResizeFill(int r, int c, const double& v) override;
    // Reserve(r, c), then the shape r x c. Returns the capacity; the shape stays as it was when the storage
    // could not grow (the result is then below r * c) or the shape is negative or too large.
    int Resize(int r, int c) override;
    int Rows() const override { return rows_; }
    int Cols() const override { return cols_; }
    bool IsSquare() const override { return rows_ == cols_; }
    double* Data() override { return data_; }
    const double* Data() const { return data_; }
    double* End() override { return data_ + rows_ * cols_; }
    void Fill(const double& v) override;
    // this = a x b within this matrix's own shape (it is not resized). Returns 0 after a message, leaving
    // this matrix untouched, when a or b is too small for that shape.
    int Multiply(const CAbstractMatrix<double>& a, const CAbstractMatrix<double>& b) override;
    // "rows cols" on the first line, then one line per row, each element as "%12.3e ".
    std::string Print() const override;
    // Storage for at least r x c elements, contents kept and the new tail zero-filled; never shrinks.
    // Returns the capacity afterwards (below r * c when the allocation failed).
    int Reserve(int r, int c) override;

    // Releases the storage; the matrix is empty afterwards.
    void FreeStorage();

private:
    int rows_ = 0;
    int cols_ = 0;
    int capacity_ = 0;
    double* data_ = nullptr;
};
