// Outputs of Invoke. A compiled client passes a pointer of the declared type, which the
// method writes itself. A script variable reaches Invoke as a by-reference VARIANT, which
// the type library's own invoke refuses where ITarvex declares a typed output (ULONG*,
// float*, BSTR*, unsigned char*, an enumeration): the method then writes a stand-in of the
// declared type, which goes back into the variable afterwards. JScript has no by-reference
// arguments: there an object stands for the variable and receives the output in its
// property "value". Anything else where an output goes is refused before the call.
#pragma once

#include "MethodSignatures.h"

#include <windows.h>

#include <oaidl.h>

// One parameter's side of a call. Invoke keeps one for each parameter a method can have
// and sets up only those of the call (SetUpInput or Prepare, each before any other use), so
// that a call pays for its own parameters only; the owner calls Release for each set up.
class ScriptOutput {
public:
    ScriptOutput() = default;
    ScriptOutput(const ScriptOutput&) = delete;
    ScriptOutput& operator=(const ScriptOutput&) = delete;

    // An input: nothing stands in, nothing is written back.
    void SetUpInput() {
        kind_ = OutputKind::None;
        variable_ = nullptr;
        holder_ = nullptr;
        value_.vt = VT_EMPTY;  // most calls use no stand-in: an empty one costs no call into oleaut32
    }

    // Frees the stand-in.
    void Release() {
        if (value_.vt != VT_EMPTY)
            VariantClear(&value_);
    }

    // Checks arg as the output of the declared type and sets up the argument that passes it
    // to the method. DISP_E_TYPEMISMATCH for anything that cannot receive it (a value, a
    // null pointer or object, another type), DISP_E_BADVARTYPE, DISP_E_PARAMNOTOPTIONAL.
    // A record is only checked: the type library's invoke takes it as it is.
    HRESULT Prepare(OutputKind kind, VARTYPE declared, const VARIANTARG& arg, VARIANTARG* passed) {
        SetUpInput();
        kind_ = kind;
        // A compiled client's own storage, which the method writes itself: the common case,
        // decided here without a call. A VARIANT* output always gets a stand-in.
        if (arg.vt == declared && arg.byref && kind != OutputKind::Variant) {
            *passed = arg;
            return S_OK;
        }
        return PrepareStandIn(kind, arg, passed);
    }

    OutputKind kind() const { return kind_; }
    bool standsIn() const { return variable_ || holder_; }
    bool holdsVariant() const { return kind_ == OutputKind::Variant && value_.vt != VT_EMPTY; }

    HRESULT WriteBack();

private:
    HRESULT PrepareStandIn(OutputKind kind, const VARIANTARG& arg, VARIANTARG* passed);

    // What the variable holds as a flag: the stand-in starts with it, as the library may
    // leave the caller's storage alone.
    BYTE CurrentFlag() const;

    OutputKind kind_;
    VARIANT* variable_;  // a by-reference script variable
    IDispatch* holder_;  // a JScript object
    VARIANT value_;      // the stand-in, of the declared type
};

// Writes back what the method wrote, given the eErrors it returned, as the vtable leaves it
// in a caller's storage: a lone count or state (which the method presets) and a lone flag
// (which the library writes straight, or leaves as the variable held it) also after a
// failure; arrays when it handed them out; every other output only on ER_Ok, as the method
// writes them. A variable that receives nothing keeps its type and value.
HRESULT WriteBackScriptOutputs(ScriptOutput* outputs, UINT count, LONG code);
