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

class ScriptOutput {
public:
    // Most calls use no stand-in at all: an empty one costs no call into oleaut32.
    ScriptOutput()
    {
        value_.vt = VT_EMPTY;
    }
    ~ScriptOutput()
    {
        if (value_.vt != VT_EMPTY)
            VariantClear(&value_);
    }
    ScriptOutput(const ScriptOutput&) = delete;
    ScriptOutput& operator=(const ScriptOutput&) = delete;

    // Checks arg as the output of the declared type and sets up the argument that passes it
    // to the method. DISP_E_TYPEMISMATCH for anything that cannot receive it (a value, a
    // null pointer or object, another type), DISP_E_BADVARTYPE, DISP_E_PARAMNOTOPTIONAL.
    // A record is only checked: the type library's invoke takes it as it is.
    HRESULT Prepare(OutputKind kind, VARTYPE declared, const VARIANTARG& arg, VARIANTARG* passed);

    OutputKind kind() const
    {
        return kind_;
    }
    bool standsIn() const
    {
        return variable_ || holder_;
    }
    bool holdsVariant() const
    {
        return kind_ == OutputKind::Variant && value_.vt != VT_EMPTY;
    }

    HRESULT WriteBack();

private:
    // What the variable holds as a flag: the stand-in starts with it, as the library may
    // leave the caller's storage alone.
    BYTE CurrentFlag() const;

    OutputKind kind_ = OutputKind::None;
    VARIANT* variable_ = nullptr;  // a by-reference script variable
    IDispatch* holder_ = nullptr;  // a JScript object
    VARIANT value_;                // the stand-in, of the declared type
};

// Writes back what the method wrote, given the eErrors it returned, as the vtable leaves it
// in a caller's storage: a lone count or state (which the method presets) and a lone flag
// (which the library writes straight, or leaves as the variable held it) also after a
// failure; arrays when it handed them out; every other output only on ER_Ok, as the method
// writes them. A variable that receives nothing keeps its type and value.
HRESULT WriteBackScriptOutputs(ScriptOutput* outputs, UINT count, LONG code);
