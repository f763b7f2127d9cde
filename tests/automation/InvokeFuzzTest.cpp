// Random calls of IDispatch::Invoke, as careless and hostile callers make them: every
// DISPID of ITarvex and some beside, any argument count, every VARIANT type with null and
// valid pointers, arrays, objects, named arguments, wrong flags and interfaces. The process
// must live through all of them; every answer must be one that IDispatch documents; a
// refused call writes no output and reaches no library call. Runs 20 s in the test
// command; TARVEX_FUZZ_SECONDS, TARVEX_FUZZ_SEED and TARVEX_FUZZ_CASE (tests/support/FuzzRun.h).
#include "DispatchArguments.h"
#include "DispatchFixture.h"
#include "ITarvexMethods.h"
#include "tests/support/FuzzRun.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <random>
#include <set>
#include <string>

namespace {

using Random = std::mt19937_64;

// Which parameters of each method are outputs, by DISPID (0 stands for none).
std::vector<std::vector<bool>> MethodOutputs() {
    // Starts with one empty entry so that the index equals the DISPID; methods[30], for GetValues,
    // becomes four times false and then twice true.
    std::vector<std::vector<bool>> methods(1);
    for (const std::string signature : kITarvexMethods) {
        std::vector<bool> outputs;
        const std::string list = signature.substr(signature.find('(') + 1);
        for (std::size_t start = 0;;) {
            const std::size_t comma = list.find(", ", start);
            // Only the first five characters of a parameter count, so the closing parenthesis left
            // on the last one does no harm.
            outputs.push_back(list.compare(start, 5, "[out]") == 0);
            if (comma == std::string::npos)
                break;
            start = comma + 2;
        }
        methods.push_back(outputs);
    }
    return methods;
}

// An object of the caller's with a property "value", as JScript objects have.
class ValueHolder : public IDispatch {
public:
    // Counts the property puts that reached the object. The snapshot includes it, so a refused
    // call that still wrote through the object is noticed.
    int puts = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    // The reference counts are fixed because the object lives on the test's stack and outlasts the
    // cases; for the same reason QueryInterface hands out the pointer without counting it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        const bool known = count == 1 && std::wcscmp(names[0], L"value") == 0;
        ids[0] = known ? 1 : DISPID_UNKNOWN;
        return known ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        // Accepts a put of DISPID 1, the id that GetIDsOfNames gives for the name, and ignores the
        // arguments: what matters is that a put came.
        if (id != 1 || !(flags & DISPATCH_PROPERTYPUT))
            return DISP_E_MEMBERNOTFOUND;
        ++puts;
        return S_OK;
    }
};

// Everything an argument of one case may point to; compared byte by byte after a failure.
struct Storage {
    VARIANT variables[6];
    // 16 bytes hold the largest plain type passed by reference, a DECIMAL. Block 0 serves records,
    // blocks 1 to 5 the other types.
    std::array<unsigned char, 16> raw[6];
    BSTR texts[4];
    IDispatch* objects[2];
    SAFEARRAY* arrays[2];
};

// Makes the arguments of one call from a seed and owns what they point to until the call is over.
// The choices come from one generator, so the same seed repeats the case, and an added or moved
// draw changes what existing seeds produce. Call fillStorage before arguments are made, and take
// the snapshot once they are final.
class Case {
public:
    Case(std::uint64_t seed, IDispatch* tarvex, ValueHolder* holder) : random_(seed), tarvex_(tarvex), holder_(holder) {
        // Gives padding and unused union bytes a definite value too, since the snapshot reads the
        // storage as raw bytes.
        std::memset(&storage_, 0, sizeof storage_);
        for (VARIANT& v : storage_.variables)
            VariantInit(&v);
    }
    ~Case() {
        for (VARIANT& v : storage_.variables)
            VariantClear(&v);
        // A pointer that differs from the one put in was written by the call and is the caller's
        // to free. The original is still listed in ownedTexts_ and is freed below.
        for (std::size_t i = 0; i < std::size(storage_.texts); ++i)
            if (storage_.texts[i] != originalTexts_[i])
                SysFreeString(storage_.texts[i]);  // written by a method
        for (BSTR text : ownedTexts_)
            SysFreeString(text);
        for (SAFEARRAY* array : ownedArrays_)
            SafeArrayDestroy(array);
    }

    // Gives 0 to n - 1; n must be at least 1, because n - 1 would wrap round for 0.
    std::uint64_t pick(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void fillStorage() {
        for (std::size_t i = 0; i < std::size(storage_.raw); ++i)
            for (unsigned char& byte : storage_.raw[i])
                byte = static_cast<unsigned char>(pick(256));
        for (std::size_t i = 0; i < std::size(storage_.texts); ++i)
            storage_.texts[i] = originalTexts_[i] = chance(0.5) ? nullptr : ownedText(randomText());
        storage_.objects[0] = chance(0.5) ? nullptr : holder_;
        storage_.objects[1] = tarvex_;
        for (SAFEARRAY*& array : storage_.arrays)
            array = chance(0.5) ? nullptr : ownedArray(VT_I4);
        // The variables own their contents, hence `false`, and VariantClear in the destructor
        // frees them. Depth 1 keeps them from pointing to one another.
        for (VARIANT& v : storage_.variables)
            v = anything(1, false);
    }

    // Any VARIANT whose pointers are null or valid; depth 0 may point to a script variable.
    VARIANTARG anything(int depth, bool owned) {
        static const VARTYPE kTypes[] = {
            VT_EMPTY,    VT_NULL,  VT_I2,   VT_I4,      VT_R4,      VT_R8,      VT_CY,  VT_DATE, VT_BSTR,
            VT_DISPATCH, VT_ERROR, VT_BOOL, VT_UNKNOWN, VT_DECIMAL, VT_I1,      VT_UI1, VT_UI2,  VT_UI4,
            VT_I8,       VT_UI8,   VT_INT,  VT_UINT,    VT_RECORD,  VT_VARIANT, 0x48,   0x7FFF,  VT_VECTOR | VT_I4};
        VARIANTARG arg;
        std::memset(&arg, 0, sizeof arg);
        const VARTYPE base = kTypes[pick(std::size(kTypes))];
        // Of ten forms, 0 and 1 give a reference, 2 an array and the rest a plain value. VT_EMPTY
        // and VT_NULL have no array form and fall through to the plain value.
        const std::uint64_t form = pick(10);
        if (form < 2)
            return byReference(base, depth);
        if (form < 3 && base != VT_EMPTY && base != VT_NULL) {
            arg.vt = VT_ARRAY | base;
            // For VT_VARIANT and types numbered above VT_UINT the array is made of VT_I4 while vt
            // still names the drawn type, so tag and contents may disagree.
            arg.parray =
                chance(0.3) ? nullptr : ownedArray(base == VT_VARIANT || base > VT_UINT ? VARTYPE{VT_I4} : base);
            // ownedArray has just appended this array, so the last entry is the one to hand over;
            // left in the list it would have two owners.
            if (!owned && arg.parray)
                ownedArrays_.pop_back();  // the variable owns it
            return arg;
        }
        arg.llVal = static_cast<LONGLONG>(random_());
        // Half of the values are cut to -19 to 19, so that indexes and counts near the valid ones
        // come up often enough.
        if (chance(0.5))
            arg.llVal %= 20;
        switch (base) {
        case VT_BSTR:
            // SysAllocString stops at the first null character, so a random text may come out
            // shorter; ownedText keeps such characters.
            arg.bstrVal = chance(0.2) ? nullptr : SysAllocString(randomText().c_str());
            // An `owned` argument is freed by this Case, as nobody clears the argument vector.
            // Otherwise the text belongs to the variable it is stored in.
            if (owned && arg.bstrVal)
                ownedTexts_.push_back(arg.bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            // Null, the holder and the TarvexAuto object get a third each. Arguments merely borrow
            // the object; variables need a reference of their own because VariantClear releases
            // it.
            arg.pdispVal = pick(3) == 0 ? nullptr : pick(2) ? holder_ : tarvex_;
            if (!owned && arg.pdispVal)
                arg.pdispVal->AddRef();  // the variable releases it
            break;
        case VT_ERROR:
            // DISP_E_PARAMNOTFOUND is how a caller marks an argument it left out.
            arg.scode = chance(0.5) ? DISP_E_PARAMNOTFOUND : static_cast<SCODE>(random_());
            break;
        case VT_RECORD:
            // Replaces the random bits, which would otherwise be taken for pointers.
            arg.pvRecord = nullptr;
            arg.pRecInfo = nullptr;
            break;
        case VT_DECIMAL:
            // A DECIMAL covers the whole VARIANT, the vt field included, so all of it is zeroed.
            std::memset(&arg, 0, sizeof arg);
            break;
        default:
            break;
        }
        // Set after the switch, since the DECIMAL case wipes vt.
        arg.vt = base;
        return arg;
    }

    // A by-reference VARIANT: a null pointer, or storage that holds a valid value.
    VARIANTARG byReference(VARTYPE base, int depth) {
        VARIANTARG arg;
        std::memset(&arg, 0, sizeof arg);
        arg.vt = VT_BYREF | base;
        if (chance(0.3))
            return arg;
        switch (base) {
        case VT_VARIANT:
            // Only an argument itself may refer to a variable; inside a variable the pointer is
            // null, so no chain or cycle of references arises.
            arg.pvarVal = depth == 0 ? &storage_.variables[pick(std::size(storage_.variables))] : nullptr;
            break;
        case VT_BSTR:
            arg.pbstrVal = &storage_.texts[pick(std::size(storage_.texts))];
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            arg.ppdispVal = &storage_.objects[pick(std::size(storage_.objects))];
            break;
        case VT_RECORD:
            arg.pvRecord = storage_.raw[0].data();
            arg.pRecInfo = nullptr;
            break;
        default:
            // Skips block 0, which the record case uses.
            arg.byref = storage_.raw[1 + pick(std::size(storage_.raw) - 1)].data();
            break;
        }
        return arg;
    }

    // What a careful caller passes for a parameter.
    VARIANTARG sensible(bool output, DISPID id) {
        VARIANTARG arg;
        std::memset(&arg, 0, sizeof arg);
        if (output) {
            // One in six passes the holder object, one in six anything at all, and the other four
            // a script variable by reference. The holder gets no AddRef because the argument only
            // borrows it.
            switch (pick(6)) {
            case 0:
                arg.vt = VT_DISPATCH;
                arg.pdispVal = holder_;
                return arg;
            case 1:
                return anything(0, true);
            default:
                return Variable(&storage_.variables[pick(std::size(storage_.variables))]);
            }
        }
        // Applies to any input of Init, so the bus index gets a text half of the time as well.
        if (id == 6 && chance(0.5)) {  // Init's net name
            static const std::wstring kNames[] = {
                L"",
                L"CAN1 Backup",
                L"CAN9",
                std::wstring(L"CAN1\0x", 6),
                L"\xd800",
                L"\uff23AN1",
                L"CAN1 Pr\u00fc"  // NOLINT(bugprone-suspicious-missing-comma): one name
                L"fstand"};
            const std::wstring& name = kNames[pick(std::size(kNames))];
            arg.vt = VT_BSTR;
            arg.bstrVal = chance(0.1) ? nullptr : ownedText(name);
            return arg;
        }
        static const ULONG kCounts[] = {0, 1, 2, 3, 15, 1000, 100001, 1UL << 29, (1UL << 30) - 1, 0xFFFFFFFF};
        // Four in five values are 0 to 3, which often name something that exists; the rest probe
        // limits and large counts.
        const ULONG value = chance(0.8) ? static_cast<ULONG>(pick(4)) : kCounts[pick(std::size(kCounts))];
        switch (pick(5)) {
        // The same number changes with the type: 0xFFFFFFFF becomes -1 as VT_I2 or VT_I4 but stays
        // 4294967295 as VT_R8 or VT_UI4, and 100001 becomes -31071 as VT_I2.
        case 0:
            arg.vt = VT_I2;
            arg.iVal = static_cast<SHORT>(value);
            break;
        case 1:
            arg.vt = VT_I4;
            arg.lVal = static_cast<LONG>(value);
            break;
        case 2:
            arg.vt = VT_R8;
            arg.dblVal = value;
            break;
        default:
            arg.vt = VT_UI4;
            arg.ulVal = value;
            break;
        }
        return arg;
    }

    // Copies the storage, the arguments and the put count into one string. Pointers are compared
    // as such: a replaced text or array shows, a change inside the memory it points to does not.
    std::string snapshot(const std::vector<VARIANTARG>& args) const {
        std::string bytes(reinterpret_cast<const char*>(&storage_), sizeof storage_);
        bytes.append(reinterpret_cast<const char*>(args.data()), args.size() * sizeof(VARIANTARG));
        return bytes + std::to_string(holder_->puts);
    }

private:
    std::wstring randomText() {
        static const wchar_t kChars[] = L"0123456789 CAN\u00fc\u20ac\u8a08\xd800\uff23\0";
        std::wstring text;
        // Length 0 to 7. std::size counts the terminator of the literal too, so null characters
        // can occur within the text.
        for (std::uint64_t n = pick(8); n > 0; --n)
            text += kChars[pick(std::size(kChars))];
        return text;
    }

    // Takes the length from the string, so embedded null characters survive. The destructor frees
    // the result.
    BSTR ownedText(const std::wstring& text) {
        BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        ownedTexts_.push_back(bstr);
        return bstr;
    }

    // Makes an array of 0 to 2 elements, or null if the type allows none; a null is not listed for
    // freeing.
    SAFEARRAY* ownedArray(VARTYPE type) {
        SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(pick(3)));
        if (array)
            ownedArrays_.push_back(array);
        return array;
    }

    Random random_;
    IDispatch* tarvex_;
    ValueHolder* holder_;
    Storage storage_;
    // The text pointers as they were handed in, kept to tell in the destructor which ones a method
    // has replaced.
    BSTR originalTexts_[4] = {};
    std::vector<BSTR> ownedTexts_;
    std::vector<SAFEARRAY*> ownedArrays_;
};

// S_FALSE is absent on purpose of the check: a method's S_FALSE has to reach the Invoke caller as
// S_OK. E_NOTIMPL is allowed in the test for two methods only.
const std::set<HRESULT> kDocumented = {S_OK,
                                       DISP_E_BADPARAMCOUNT,
                                       DISP_E_BADVARTYPE,
                                       DISP_E_EXCEPTION,
                                       DISP_E_MEMBERNOTFOUND,
                                       DISP_E_NONAMEDARGS,
                                       DISP_E_OVERFLOW,
                                       DISP_E_PARAMNOTOPTIONAL,
                                       DISP_E_TYPEMISMATCH,
                                       DISP_E_UNKNOWNINTERFACE,
                                       E_INVALIDARG};
// The answers for which a written argument index is checked against the argument count.
const std::set<HRESULT> kArgumentFaults = {DISP_E_BADVARTYPE, DISP_E_OVERFLOW, DISP_E_PARAMNOTOPTIONAL,
                                           DISP_E_TYPEMISMATCH};

class InvokeFuzz : public DispatchTest {};

// Brings the bus up once, then builds, sends and judges one call per seed. The device keeps its
// state between cases, so what one call sets, such as a buffer size or a stopped bus, is what the
// next call meets.
TEST_F(InvokeFuzz, EveryAnswerIsDocumentedAndARefusedCallTouchesNothing) {
    bringUpBus0();
    const std::vector<std::vector<bool>> methods = MethodOutputs();
    ValueHolder holder;
    tarvex::testing::FuzzRun run(20);
    std::uint64_t seed = 0;
    while (run.next(&seed)) {
        SCOPED_TRACE(tarvex::testing::CaseName(seed));
        Case c(seed, dispatch.Get(), &holder);
        c.fillStorage();

        const bool careful = c.chance(0.6);
        DISPID id = static_cast<DISPID>(1 + c.pick(30));
        if (c.chance(0.05)) {
            const DISPID others[] = {0, -1, 31, 1000, DISPID_NEWENUM, DISPID_PROPERTYPUT};
            id = others[c.pick(std::size(others))];
        }
        // A DISPID outside 1 to 30 takes the empty entry 0, so a careful call to it has no
        // arguments.
        const std::vector<bool>& outputs = id >= 1 && id <= 30 ? methods[id] : methods[0];
        // Otherwise 0 to 17 arguments, which goes beyond the longest method with its 13.
        const UINT count = careful || c.chance(0.3) ? static_cast<UINT>(outputs.size()) : static_cast<UINT>(c.pick(18));
        std::vector<VARIANTARG> args;
        for (UINT p = 0; p < count; ++p) {
            const bool output = p < outputs.size() && outputs[p];
            args.push_back(careful || c.chance(0.5) ? c.sensible(output, id) : c.anything(0, true));
        }
        // One odd argument among sensible ones gets past the count check and reaches the
        // conversion of that argument.
        if (careful && !args.empty() && c.chance(0.3))
            args[c.pick(args.size())] = c.anything(0, true);
        // IDispatch expects the last argument first: parameter p ends up at index count - 1 - p.
        std::reverse(args.begin(), args.end());

        // Declared outside the branch because params keeps a pointer into it until Invoke returns.
        std::vector<DISPID> names;
        DISPPARAMS params{args.data(), nullptr, count, 0};
        if (c.chance(0.04) && count > 0) {
            params.cNamedArgs = static_cast<UINT>(1 + c.pick(count));
            // The ids run from -1 to 2 and may repeat; their number stays within the argument
            // count.
            for (UINT i = 0; i < params.cNamedArgs; ++i)
                names.push_back(static_cast<DISPID>(c.pick(4)) - 1);
            params.rgdispidNamedArgs = c.chance(0.2) ? nullptr : names.data();
        }
        if (c.chance(0.02))
            params.rgvarg = nullptr;
        // 45% each for a plain method call and for method with property get, as script engines
        // send them; the remaining 10% is any combination of the four low bits.
        const WORD flags = c.chance(0.9) ? (c.chance(0.5) ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET)
                                         : static_cast<WORD>(c.pick(16));
        const IID& riid = c.chance(0.97) ? IID_NULL : IID_ITarvex;

        // Taken after the arguments are in their final order, so any later difference comes from
        // the call.
        const std::string before = c.snapshot(args);
        Var result;
        EXCEPINFO exception{};
        // A start value that no real index reaches, since count is at most 17. It remains when no
        // pointer is passed or the callee writes nothing, and the index check is then skipped.
        UINT argError = 0xDEAD;
        const bool withResult = c.chance(0.9);
        EXCEPINFO* exceptionInfo = c.chance(0.9) ? &exception : nullptr;
        const HRESULT hr =
            dispatch->Invoke(id, riid, LOCALE_USER_DEFAULT, flags, c.chance(0.01) ? nullptr : &params,
                             withResult ? &result : nullptr, exceptionInfo, c.chance(0.9) ? &argError : nullptr);
        const std::vector<std::string> calls = trace.newCalls();

        const bool recordMethod = id == 10 || id == 11;
        // DISPIDs 10 and 11, the two methods with a record parameter, may also answer E_NOTIMPL.
        const bool documented = kDocumented.count(hr) || (hr == E_NOTIMPL && recordMethod);
        EXPECT_TRUE(documented) << "HRESULT 0x" << std::hex << hr << " for DISPID " << std::dec << id;
        EXPECT_LE(calls.size(), 1u) << "one library call at the most";
        if (FAILED(hr)) {
            EXPECT_EQ(c.snapshot(args), before) << "a refused call wrote an output: 0x" << std::hex << hr;
            EXPECT_EQ(result.vt, VT_EMPTY);
            // Running out of memory can strike after the library has answered, when the outputs
            // are being made, so a library call is allowed then. Without an EXCEPINFO the cause is
            // unknown, and any DISP_E_EXCEPTION gets the same allowance.
            const bool afterTheCall = hr == DISP_E_EXCEPTION && (!exceptionInfo || exception.scode == E_OUTOFMEMORY);
            if (!afterTheCall) {
                EXPECT_THAT(calls, ::testing::IsEmpty()) << "a refused call reached the library: 0x" << std::hex << hr;
            }
            if (hr == DISP_E_EXCEPTION && exceptionInfo) {
                EXPECT_TRUE(exception.scode == E_INVALIDARG || exception.scode == E_OUTOFMEMORY)
                    << std::hex << exception.scode;
            }
            if (kArgumentFaults.count(hr) && argError != 0xDEAD) {
                EXPECT_LT(argError, count) << "puArgErr names an argument";
            }
        } else if (withResult) {
            // On success the result carries the eErrors code as a VT_I4, so a device error still
            // counts as a successful Invoke.
            EXPECT_EQ(result.vt, VT_I4);
            EXPECT_GE(result.lVal, ER_Ok);
            EXPECT_LE(result.lVal, ER_Can);
        }
        // Stops at the first failing case, so that its seed stands in the output and later cases
        // do not bury it.
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("fuzz run: %llu cases\n", static_cast<unsigned long long>(run.cases()));
}

}  // namespace
