/* Every exported function's address taken into a pointer of the type its
 * entry in the export table describes (text and digit strings are
 * const char *, output buffers char *, integers and truth values int32_t,
 * the unsigned number uint32_t, floating-point numbers double). Written from
 * that table, not from the header: a declaration that drifts from it is an
 * incompatible pointer type, which this file, built with -Werror, refuses.
 * The calls at the end go through the pointers with absent inputs. */
#include "bcxlib.h"

#include <stddef.h>
#include <stdio.h>

#define TEXT const char*
#define BUFFER char*

/* Digit-string primitives. */
static int32_t(BCX_CALL* const pGetEvenSum)(TEXT) = bcxGetEvenSum;
static int32_t(BCX_CALL* const pGetOddSum)(TEXT) = bcxGetOddSum;
static int32_t(BCX_CALL* const pGetTotalSum)(TEXT) = bcxGetTotalSum;
static int32_t(BCX_CALL* const pAreAllCharacterDigits)(TEXT) = bcxAreAllCharacterDigits;
static int32_t(BCX_CALL* const pGetNumberOfDigitsAtStart)(TEXT) = bcxGetNumberOfDigitsAtStart;
static int32_t(BCX_CALL* const pGetLongFromDouble)(double) = bcxGetLongFromDouble;
static int32_t(BCX_CALL* const pGetLongFromString)(TEXT) = bcxGetLongFromString;
/* Decimal output and long division. */
static BUFFER(BCX_CALL* const pConvertNumberToString)(uint32_t, BUFFER) = bcxConvertNumberToString;
static BUFFER(BCX_CALL* const pDivStr)(TEXT, TEXT, BUFFER, BUFFER) = bcxDivStr;
/* Check characters. */
static int32_t(BCX_CALL* const pGetEan8CheckDigit)(TEXT) = bcxGetEan8CheckDigit;
static int32_t(BCX_CALL* const pGetEan13CheckDigit)(TEXT) = bcxGetEan13CheckDigit;
static int32_t(BCX_CALL* const pGetUpcACheckDigit)(TEXT) = bcxGetUpcACheckDigit;
static int32_t(BCX_CALL* const pGetSSCCCheckChar)(TEXT) = bcxGetSSCCCheckChar;
static int32_t(BCX_CALL* const pGetStd2Of5CheckDigit)(TEXT) = bcxGetStd2Of5CheckDigit;
static int32_t(BCX_CALL* const pGetPostnetCheckDigit)(TEXT) = bcxGetPostnetCheckDigit;
static int32_t(BCX_CALL* const pGetSupp2CheckDigit)(TEXT) = bcxGetSupp2CheckDigit;
static int32_t(BCX_CALL* const pGetSupp5CheckDigit)(TEXT) = bcxGetSupp5CheckDigit;
/* Character filters. */
static BUFFER(BCX_CALL* const pGetCode128RefinedData)(TEXT, BUFFER) = bcxGetCode128RefinedData;
static BUFFER(BCX_CALL* const pFilterNumbers)(TEXT, BUFFER) = bcxFilterNumbers;
static BUFFER(BCX_CALL* const pFilterAlphaNum)(TEXT, BUFFER) = bcxFilterAlphaNum;
static int32_t(BCX_CALL* const pIsInputStringValid)(TEXT) = bcxIsInputStringValid;
/* Character-code classification. */
static int32_t(BCX_CALL* const pIsSpecialChar)(TEXT) = bcxIsSpecialChar;
static int32_t(BCX_CALL* const pIsTextChar)(TEXT) = bcxIsTextChar;
static int32_t(BCX_CALL* const pContainsSpecialChars)(TEXT) = bcxContainsSpecialChars;
static int32_t(BCX_CALL* const pContainsTextChars)(TEXT) = bcxContainsTextChars;
/* Codeword bits, symbol lookup and extremes. */
static BUFFER(BCX_CALL* const pCodewordToBinary)(TEXT, BUFFER) = bcxCodewordToBinary;
#ifndef BCX_SIGNATURE_DRIFT
static int32_t(BCX_CALL* const pGetSymPos)(TEXT, TEXT) = bcxGetSymPos;
#else
/* The build's self-check compiles this line instead and must be refused. */
static int32_t(BCX_CALL* const pGetSymPos)(TEXT, BUFFER) = bcxGetSymPos;
#endif
static int32_t(BCX_CALL* const pIsValidSymbol)(TEXT, TEXT) = bcxIsValidSymbol;
static double(BCX_CALL* const pMIN3)(double, double, double) = bcxMIN3;
static double(BCX_CALL* const pMAX3)(double, double, double) = bcxMAX3;

static int failures = 0;

static void expectInt(const char* what, int32_t got, int32_t want) {
  if (got != want) {
    printf("%s: got %ld, want %ld\n", what, (long)got, (long)want);
    ++failures;
  }
}

static void expectNull(const char* what, const char* got) {
  if (got != NULL) {
    printf("%s: got a pointer, want null\n", what);
    ++failures;
  }
}

int main(void) {
  char buffer[16] = "";
  expectInt("GetEvenSum", pGetEvenSum(NULL), 0);
  expectInt("GetOddSum", pGetOddSum(NULL), 0);
  expectInt("GetTotalSum", pGetTotalSum(NULL), 0);
  expectInt("AreAllCharacterDigits", pAreAllCharacterDigits(NULL), 0);
  expectInt("GetNumberOfDigitsAtStart", pGetNumberOfDigitsAtStart(NULL), 0);
  expectInt("GetLongFromDouble", pGetLongFromDouble(-2.5), -2);
  expectInt("GetLongFromString", pGetLongFromString(NULL), 0);
  expectNull("ConvertNumberToString", pConvertNumberToString(7u, NULL));
  expectNull("DivStr", pDivStr(NULL, "5", buffer, NULL));
  expectInt("GetEan8CheckDigit", pGetEan8CheckDigit(NULL), -1);
  expectInt("GetEan13CheckDigit", pGetEan13CheckDigit(NULL), -1);
  expectInt("GetUpcACheckDigit", pGetUpcACheckDigit(NULL), -1);
  expectInt("GetSSCCCheckChar", pGetSSCCCheckChar(NULL), 0);
  expectInt("GetStd2Of5CheckDigit", pGetStd2Of5CheckDigit(NULL), -1);
  expectInt("GetPostnetCheckDigit", pGetPostnetCheckDigit(NULL), -1);
  expectInt("GetSupp2CheckDigit", pGetSupp2CheckDigit(NULL), -1);
  expectInt("GetSupp5CheckDigit", pGetSupp5CheckDigit(NULL), -1);
  expectNull("GetCode128RefinedData", pGetCode128RefinedData(NULL, buffer));
  expectNull("FilterNumbers", pFilterNumbers(NULL, buffer));
  expectNull("FilterAlphaNum", pFilterAlphaNum(NULL, buffer));
  expectInt("IsInputStringValid", pIsInputStringValid(NULL), 0);
  expectInt("IsSpecialChar", pIsSpecialChar(NULL), 0);
  expectInt("IsTextChar", pIsTextChar(NULL), 0);
  expectInt("ContainsSpecialChars", pContainsSpecialChars(NULL), 0);
  expectInt("ContainsTextChars", pContainsTextChars(NULL), 0);
  expectNull("CodewordToBinary", pCodewordToBinary(NULL, buffer));
  expectInt("GetSymPos", pGetSymPos(NULL, "A"), 0);
  expectInt("IsValidSymbol", pIsValidSymbol("A", NULL), 0);
  /* The doubles come back through the platform's floating-point return. */
  expectInt("MIN3", pMIN3(2.0, -0.5, 1.0) == -0.5, 1);
  expectInt("MAX3", pMAX3(2.0, -0.5, 3.0) == 3.0, 1);
  if (buffer[0] != '\0') {
    printf("a call that answered null wrote into the buffer\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
