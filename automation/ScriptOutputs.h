// Outputs for script hosts. A script variable reaches Invoke as a by-reference VARIANT,
// which the type library's own invoke refuses where ITarvex declares a typed output
// (ULONG*, float*, BSTR*, unsigned char*, an enumeration). The method then writes a
// stand-in of the declared type, which goes back into the variable afterwards. JScript
// has no by-reference arguments: there an object stands for the variable and receives
// the output in its property "value".
#pragma once

#include "MethodSignatures.h"

#include <windows.h>
#include <oaidl.h>

class ScriptOutput {
public:
    // Most calls use no stand-in at all: an empty one costs no call into oleaut32.
    ScriptOutput() { value_.vt = VT_EMPTY; }
    ~ScriptOutput()
    {
        if (value_.vt != VT_EMPTY)
            VariantClear(&value_);
    }
    ScriptOutput(const ScriptOutput&) = delete;
    ScriptOutput& operator=(const ScriptOutput&) = delete;

    static bool Takes(OutputKind kind, const VARIANTARG& arg);

    // Sets up the stand-in for arg and the argument that passes it to the method.
    void Prepare(OutputKind kind, const VARIANTARG& arg, VARIANTARG* passed);

    OutputKind kind() const { return kind_; }
    bool holdsText() const { return value_.vt == VT_BSTR && value_.bstrVal; }
    bool holdsVariant() const { return kind_ == OutputKind::Variant && value_.vt != VT_EMPTY; }

    HRESULT WriteBack();

private:
    OutputKind kind_ = OutputKind::None;
    VARIANT* variable_ = nullptr;  // a by-reference script variable
    IDispatch* holder_ = nullptr;  // a JScript object
    VARIANT value_;                // the stand-in, of the declared type
};

// Writes back what the method wrote; ITarvex writes the outputs of a call together or not at all.
HRESULT WriteBackScriptOutputs(ScriptOutput* outputs, UINT count);
