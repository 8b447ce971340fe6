/* A host built against an installed bcxlib: a few calls with known results,
 * and the header's version macros against the version the build system
 * found (BCX_EXPECT_VERSION, "major.minor.patch"). Prints "ok" on success. */
#include <bcxlib.h>

#include <stdio.h>
#include <string.h>

static int failures = 0;

/* Every export, so that the link proves each one reachable from this
 * library by a C linker (the static library brings in every object). The
 * names are bcxlib's export list, whose path the build passes in. */
typedef void (*AnyFunction)(void);
static const AnyFunction everyExport[] = {
#define BCX_EXPORT(name, bytes) (AnyFunction) name,
#include BCX_EXPORT_LIST
#undef BCX_EXPORT
};
static AnyFunction volatile linkedExport;

static void expectInt(const char* what, long got, long want) {
  if (got != want) {
    printf("%s: got %ld, want %ld\n", what, got, want);
    ++failures;
  }
}

static void expectText(const char* what, const char* got, const char* want) {
  if (got == NULL || strcmp(got, want) != 0) {
    printf("%s: got %s, want %s\n", what, got == NULL ? "(null)" : got, want);
    ++failures;
  }
}

int main(void) {
  size_t i;
  char quotient[32];
  char remainder[11];
  char filtered[32];
  char bits[9];
  char version[40];

  for (i = 0; i < sizeof everyExport / sizeof everyExport[0]; ++i) linkedExport = everyExport[i];
  expectInt("bcxGetEan13CheckDigit", bcxGetEan13CheckDigit("400638133393"), 1);
  expectInt("bcxGetEan8CheckDigit(absent)", bcxGetEan8CheckDigit(NULL), -1);
  expectInt("bcxGetSSCCCheckChar", bcxGetSSCCCheckChar("10614141123456789"), 7);
  expectText("bcxDivStr", bcxDivStr("12345678901234567890", "429496729", quotient, remainder), "28744523689");
  expectText("bcxDivStr remainder", remainder, "146054609");
  expectText("bcxFilterNumbers", bcxFilterNumbers("(012) 345-67x8", filtered), "012345678");
  expectText("bcxCodewordToBinary", bcxCodewordToBinary("65", bits), "01000001");
  expectInt("bcxIsValidSymbol", bcxIsValidSymbol("ABCDEF", "CD"), 1);
  if (bcxMAX3(1.0, 2.0, 3.0) != 3.0) {
    printf("bcxMAX3: wrong\n");
    ++failures;
  }

  snprintf(version, sizeof version, "%d.%d.%d", BCX_VERSION_MAJOR, BCX_VERSION_MINOR, BCX_VERSION_PATCH);
  expectText("header version", version, BCX_EXPECT_VERSION);

  if (failures == 0) printf("ok\n");
  return failures == 0 ? 0 : 1;
}
