// A compiled client of ITarvex through IDispatch, on the scenario of ClientTest.
#pragma once

#include "ClientFixture.h"

#include <algorithm>
#include <vector>

// A VARIANT that frees what it holds.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    explicit Var(LONG value) : Var() {
        vt = VT_I4;
        lVal = value;
    }
    explicit Var(const wchar_t* text) : Var() {
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    ~Var() { VariantClear(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

// The eErrors of a call's result.
inline LONG Code(const VARIANT& result) {
    Var converted;
    EXPECT_EQ(VariantChangeType(&converted, const_cast<VARIANT*>(&result), 0, VT_I4), S_OK);
    return converted.lVal;
}

class DispatchTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        ASSERT_EQ(tarvex.As(&dispatch), S_OK);
    }

    // Arguments in the order of the parameters; the result holds the method's eErrors.
    HRESULT invoke(DISPID id, std::vector<VARIANTARG> args, VARIANT* result, UINT* argError = nullptr,
                   EXCEPINFO* exception = nullptr) {
        std::vector<VARIANTARG> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, exception,
                                argError);
    }

    DISPID idOf(const wchar_t* name) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << Utf8(name);
        return id;
    }

    Microsoft::WRL::ComPtr<IDispatch> dispatch;
};
