// No C++ exception may leave a COM method, Invoke or an export: it would end the
// caller's process, with whatever its script or program had not saved.
#pragma once

#include <windows.h>

#include <new>

template <typename Body>
HRESULT WithoutExceptions(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Barrier<f>::call is f behind WithoutExceptions, with f's signature, for a vtable.
template <auto Function>
struct Barrier;

template <typename... Args, HRESULT(STDMETHODCALLTYPE* Function)(Args...)>
struct Barrier<Function> {
    static HRESULT STDMETHODCALLTYPE call(Args... args) noexcept {
        return WithoutExceptions([&] { return Function(args...); });
    }
};
