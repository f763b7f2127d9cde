// Calls that Invoke and GetIDsOfNames refuse: the documented HRESULT, the index of the
// argument at fault, no library call, and every output as it was.
#include "DispatchArguments.h"
#include "DispatchFixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

using ::testing::IsEmpty;

namespace {

// Loaded into argError before a call. A case that expects it back checks that Invoke left the
// index alone, which a start value of 0 could not show because 0 is a real index.
constexpr UINT kNoArgument = 0xDEAD;

// The tag is set after VariantInit, which would otherwise reset it to VT_EMPTY.
VARIANTARG Typed(VARTYPE type) {
    VARIANTARG arg;
    VariantInit(&arg);
    arg.vt = type;
    return arg;
}

// Automation's convention for an argument the caller left out: VT_ERROR carrying
// DISP_E_PARAMNOTFOUND. The table expects DISP_E_PARAMNOTOPTIONAL for it, for an input and for an
// output.
VARIANTARG Missing() {
    VARIANTARG arg = Typed(VT_ERROR);
    arg.scode = DISP_E_PARAMNOTFOUND;
    return arg;
}

// Writes iVal for VT_I2 and lVal for everything else, so a type other than VT_I2 must be one whose
// value lives in lVal, such as VT_I4.
VARIANTARG Number(VARTYPE type, LONG value) {
    VARIANTARG arg = Typed(type);
    if (type == VT_I2)
        arg.iVal = static_cast<SHORT>(value);
    else
        arg.lVal = value;
    return arg;
}

// Script variables that must come out of every refused call as they went in.
struct Variables {
    Var a{LONG{5}}, b{L"old"}, c{LONG{7}};
    Var nullReference;            // holds a null VT_BYREF|VT_I4
    IDispatch* object = nullptr;  // an object of the test's own
    // Texts a number would be read from only in part: "12" and the byte "3", "0" NUL "5".
    Var oddBytes, withNul;
    DECIMAL scale200{};  // no DECIMAL has a scale above 28
    Variables() {
        nullReference.vt = VT_BYREF | VT_I4;
        nullReference.plVal = nullptr;
        oddBytes.vt = VT_BSTR;
        oddBytes.bstrVal = SysAllocStringByteLen(nullptr, 5);  // zeroed beyond the bytes
        std::memcpy(oddBytes.bstrVal, "1\0002\0003", 5);
        scale200.scale = 200;
        scale200.Lo32 = 7;
        withNul.vt = VT_BSTR;
        withNul.bstrVal = SysAllocStringLen(
            L"0\0"
            L"5",
            3);
    }
    void expectUntouched() const {
        EXPECT_EQ(a.vt, VT_I4);
        EXPECT_EQ(a.lVal, 5);
        ASSERT_EQ(b.vt, VT_BSTR);
        EXPECT_STREQ(b.bstrVal, L"old");
        EXPECT_EQ(c.vt, VT_I4);
        EXPECT_EQ(c.lVal, 7);
    }
};

// The arguments come from a function because they point into a Variables object made anew for each
// case. Since rgvarg holds the parameters last to first, parameter i (from 0) of n has index n - 1
// - i, and an argError of 0 means the last parameter.
struct RefusalCase {
    const char* what;
    DISPID id;
    // The arguments in parameter order.
    std::function<std::vector<VARIANTARG>(Variables&)> args;
    HRESULT expected;
    UINT argError;  // index in rgvarg, or kNoArgument
};

const RefusalCase kRefusals[] = {
    {"GetNoNets with 4 arguments", 2,
     [](Variables& v) {
         // GetNoNets takes a bus and a count. A wrong number of arguments is no single argument's
         // fault, so argError must stay unwritten.
         return std::vector{ByValue(0), Variable(&v.a), Variable(&v.b), Variable(&v.c)};
     },
     DISP_E_BADPARAMCOUNT, kNoArgument},
    {"GetNoNets with 1 argument", 2, [](Variables&) { return std::vector{ByValue(0)}; }, DISP_E_BADPARAMCOUNT,
     kNoArgument},
    {"Exit with the return value passed too", 7,
     [](Variables& v) {
         return std::vector{ByValue(0), Variable(&v.a)};
     },
     DISP_E_BADPARAMCOUNT, kNoArgument},
    {"a by-value VT_I4 where the count goes", 2,
     [](Variables&) {
         return std::vector{ByValue(0), Number(VT_I4, 3)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"Nothing (a null VT_DISPATCH) where the count goes", 1, [](Variables&) { return std::vector{Typed(VT_DISPATCH)}; },
     DISP_E_TYPEMISMATCH, 0},
    {"a null VT_BYREF|VT_VARIANT where the count goes", 1, [](Variables&) { return std::vector{Variable(nullptr)}; },
     DISP_E_TYPEMISMATCH, 0},
    {"a null VT_BYREF|VT_BSTR where the name goes", 3,
     [](Variables&) {
         return std::vector{ByValue(0), ByValue(0), ByReference<BSTR>(VT_BSTR, nullptr)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"a BSTR* where a count goes", 2,
     [](Variables& v) {
         return std::vector{ByValue(0), ByReference(VT_BSTR, &v.b.bstrVal)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"Nothing where the statuses go", 30,
     [](Variables& v) {
         return std::vector{ByValue(0), ByValue(0), ByValue(0), ByValue(3), Variable(&v.a), Typed(VT_DISPATCH)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"a null variable among eleven outputs", 12,
     [](Variables& v) {
         std::vector<VARIANTARG> args{ByValue(0), ByValue(0)};
         for (int i = 0; i < 11; ++i)
             args.push_back(i == 4 ? Variable(nullptr) : Variable(&v.a));
         return args;
     },
     DISP_E_TYPEMISMATCH, 6},
    {"an object without a property value where an output goes", 1,
     [](Variables& v) {
         VARIANTARG object = Typed(VT_DISPATCH);
         object.pdispVal = v.object;
         return std::vector{object};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"a record output passed by value", 10,
     [](Variables&) {
         return std::vector{ByValue(0), ByValue(0), Number(VT_I4, 0)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"a null VT_BYREF|VT_UI4 for the bus", 7,
     [](Variables&) { return std::vector{ByReference<ULONG>(VT_UI4, nullptr)}; }, DISP_E_TYPEMISMATCH, 0},
    {"a variable holding a null VT_BYREF|VT_I4 for the bus", 7,
     [](Variables& v) { return std::vector{Variable(&v.nullReference)}; }, DISP_E_TYPEMISMATCH, 0},
    {"a null text for the bus", 7, [](Variables&) { return std::vector{Typed(VT_BSTR)}; }, DISP_E_TYPEMISMATCH, 0},
    {"a null object for the bus", 7, [](Variables&) { return std::vector{Typed(VT_UNKNOWN)}; }, DISP_E_TYPEMISMATCH, 0},
    {"an array for the bus", 7, [](Variables&) { return std::vector{Typed(VT_ARRAY | VT_I4)}; }, DISP_E_TYPEMISMATCH,
     0},
    {"Null for the bus", 7, [](Variables&) { return std::vector{Typed(VT_NULL)}; }, DISP_E_TYPEMISMATCH, 0},
    {"a number text of an odd number of bytes for the bus", 7,
     [](Variables& v) { return std::vector<VARIANTARG>{v.oddBytes}; }, DISP_E_TYPEMISMATCH, 0},
    {"a variable holding a number text of an odd number of bytes", 7,
     [](Variables& v) { return std::vector{Variable(&v.oddBytes)}; }, DISP_E_TYPEMISMATCH, 0},
    {"a number text with a NUL for the bus", 7, [](Variables& v) { return std::vector<VARIANTARG>{v.withNul}; },
     DISP_E_TYPEMISMATCH, 0},
    {"a DECIMAL of scale 200 for the net name", 6,
     [](Variables& v) {
         return std::vector{ByValue(0), ByReference(VT_DECIMAL, &v.scale200)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"a type that is none", 7, [](Variables&) { return std::vector{Typed(0x7777)}; }, DISP_E_BADVARTYPE, 0},
    {"a left-out bus", 7, [](Variables&) { return std::vector{Missing()}; }, DISP_E_PARAMNOTOPTIONAL, 0},
    {"a left-out output", 1, [](Variables&) { return std::vector{Missing()}; }, DISP_E_PARAMNOTOPTIONAL, 0},
    {"-1 as VT_I2 for the bus", 7, [](Variables&) { return std::vector{Number(VT_I2, -1)}; }, DISP_E_OVERFLOW, 0},
    {"-1 as VT_I4 for the bus", 7, [](Variables&) { return std::vector{Number(VT_I4, -1)}; }, DISP_E_OVERFLOW, 0},
    {"300 for a flag", 5,
     [](Variables&) {
         return std::vector{ByValue(0), Number(VT_I4, 300)};
     },
     DISP_E_OVERFLOW, 0},
    {"a rate that is no number", 27,
     [](Variables& v) {
         VARIANTARG text = Typed(VT_BSTR);
         text.bstrVal = v.b.bstrVal;
         return std::vector{ByValue(0), text};
     },
     DISP_E_TYPEMISMATCH, 0},
};

TEST_F(DispatchTest, RefusedCallsReachNoMethodAndWriteNothing) {
    for (const RefusalCase& c : kRefusals) {
        // New variables for each case keep a value changed by one refused call from affecting the
        // checks of the next.
        Variables variables;
        // Must come before c.args runs, since the case with an object copies this pointer into its
        // argument.
        variables.object = dispatch.Get();
        std::vector<VARIANTARG> args = c.args(variables);
        // The cases list arguments in parameter order, while DISPPARAMS wants the last one first.
        // The fixture's invoke does the same, but takes an initializer_list, which cannot be made
        // from this vector.
        std::reverse(args.begin(), args.end());
        DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        Var result;
        UINT argError = kNoArgument;
        EXPECT_EQ(dispatch->Invoke(c.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                                   &argError),
                  c.expected)
            << c.what;
        EXPECT_EQ(argError, c.argError) << c.what;
        EXPECT_EQ(result.vt, VT_EMPTY) << c.what;
        variables.expectUntouched();
        // Looking at the trace within the loop ties an unexpected library call to the case that
        // caused it.
        EXPECT_THAT(trace.newCalls(), IsEmpty()) << c.what;
    }
}

TEST_F(DispatchTest, CallsThatCannotBeMadeAtAll) {
    // Bus 0 is a valid argument for Exit, so a refusal below comes from what the case changes and
    // not from the argument.
    VARIANTARG bus = ByValue(0);
    DISPPARAMS one{&bus, nullptr, 1, 0};
    DISPPARAMS noArray{nullptr, nullptr, 1, 0};
    DISPID named = 0;
    // The last two members are cArgs and cNamedArgs: one argument, and that one is named. The next
    // two variants spoil this, first by leaving out the identifiers and then by claiming two names
    // for one argument.
    DISPPARAMS withName{&bus, &named, 1, 1};
    DISPPARAMS namesWithoutIds{&bus, nullptr, 1, 1};
    DISPPARAMS moreNamesThanArguments{&bus, &named, 1, 2};
    struct Case {
        const char* what;
        DISPID id;
        const IID* riid;
        WORD flags;
        DISPPARAMS* params;
        HRESULT expected;
    };
    // Each row is the valid call Exit(0) with one thing spoiled. DISPIDs 0 and 31 lie just outside
    // the methods' range of 1 to 30.
    const Case cases[] = {
        {"an interface given", 7, &IID_ITarvex, DISPATCH_METHOD, &one, DISP_E_UNKNOWNINTERFACE},
        {"no DISPPARAMS", 7, &IID_NULL, DISPATCH_METHOD, nullptr, E_INVALIDARG},
        {"no rgvarg for one argument", 7, &IID_NULL, DISPATCH_METHOD, &noArray, E_INVALIDARG},
        {"named arguments without their identifiers", 7, &IID_NULL, DISPATCH_METHOD, &namesWithoutIds, E_INVALIDARG},
        {"more names than arguments", 7, &IID_NULL, DISPATCH_METHOD, &moreNamesThanArguments, E_INVALIDARG},
        {"a named argument", 7, &IID_NULL, DISPATCH_METHOD, &withName, DISP_E_NONAMEDARGS},
        {"a property put", 7, &IID_NULL, DISPATCH_PROPERTYPUT, &one, DISP_E_MEMBERNOTFOUND},
        {"a property get", 7, &IID_NULL, DISPATCH_PROPERTYGET, &one, DISP_E_MEMBERNOTFOUND},
        {"DISPID 0", 0, &IID_NULL, DISPATCH_METHOD, &one, DISP_E_MEMBERNOTFOUND},
        {"DISPID 31", 31, &IID_NULL, DISPATCH_METHOD, &one, DISP_E_MEMBERNOTFOUND},
        {"DISPID -1", -1, &IID_NULL, DISPATCH_METHOD, &one, DISP_E_MEMBERNOTFOUND},
    };
    for (const Case& c : cases) {
        Var result;
        UINT argError = kNoArgument;
        EXCEPINFO exception{};
        EXPECT_EQ(
            dispatch->Invoke(c.id, *c.riid, LOCALE_USER_DEFAULT, c.flags, c.params, &result, &exception, &argError),
            c.expected)
            << c.what;
        EXPECT_EQ(argError, kNoArgument) << c.what;
        EXPECT_EQ(result.vt, VT_EMPTY) << c.what;
    }
    EXPECT_THAT(trace.newCalls(), IsEmpty());

    Var result;
    // The same DISPPARAMS now succeeds, which shows that the refusals were not due to it.
    // DISPATCH_PROPERTYGET is refused alone but accepted together with DISPATCH_METHOD, so the
    // flags must be tested as bits and not compared as a whole.
    EXPECT_EQ(dispatch->Invoke(7, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &one, &result,
                               nullptr, nullptr),
              S_OK)
        << "how VBScript calls a method whose value it uses";
    EXPECT_THAT(trace.newCalls(), ::testing::ElementsAre("Exit(0) = 0"));
}

TEST_F(DispatchTest, GetIDsOfNamesRefusesWhatItCannotRead) {
    // The null second entry matters only when the count is 2; with a count of 1 it is never looked
    // up.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Exit"), nullptr};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_ITarvex, names, 1, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, ids), E_INVALIDARG);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, nullptr), E_INVALIDARG);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), E_INVALIDARG);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 0, LOCALE_USER_DEFAULT, ids), E_INVALIDARG);
    // The positive check: the array that was refused with counts of 2 and 0 works with 1. As ids
    // starts at zero, the 7 must have been written by this call.
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, ids), S_OK);
    EXPECT_EQ(ids[0], 7);
}

// The flag is always written, as a Byte, whatever the variable held: the library's own
// after a success, the variable's own number where the library left it alone.
TEST_F(DispatchTest, AFlagReachesAVariableOfAnyTypeAsAByte) {
    Var written(L"text"), result;
    ASSERT_EQ(invoke(4, {ByValue(0), Variable(&written)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_Ok);
    EXPECT_EQ(written.vt, VT_UI1);
    EXPECT_EQ(written.bVal, 1);

    // Bus 2 leaves the flag alone: the variable's own number stays, anything else reads 0.
    struct Held {
        VARTYPE vt;
        double number;
        BYTE flag;
    };
    const Held cases[] = {{VT_I2, 5, 5},  {VT_I4, 255, 255}, {VT_R8, 3, 3},    {VT_R8, 2.5, 0}, {VT_I4, 256, 0},
                          {VT_I2, -1, 0}, {VT_EMPTY, 0, 0},  {VT_BOOL, -1, 0}, {VT_BSTR, 7, 0}};
    for (const Held& c : cases) {
        Var power;
        power.vt = c.vt == VT_EMPTY ? VT_EMPTY : VT_R8;
        power.dblVal = c.number;
        if (power.vt != c.vt) {
            ASSERT_EQ(VariantChangeType(&power, &power, 0, c.vt), S_OK) << c.vt << " " << c.number;
        }
        ASSERT_EQ(invoke(4, {ByValue(2), Variable(&power)}, &result), S_OK);
        EXPECT_EQ(Code(result), ER_WrongState);
        EXPECT_EQ(power.vt, VT_UI1) << c.vt << " " << c.number;
        EXPECT_EQ(power.bVal, c.flag) << c.vt << " " << c.number;
    }
}

}  // namespace
