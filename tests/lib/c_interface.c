/* The 10.5 header as a C program sees it: every function of the interface
   declared and linked, the record layouts of the binary interface, the
   memory macros, and the <wfdb/ecgmap.h> macros over every code. Built as
   C with the project's warnings, so the headers must compile cleanly. */
#include <stddef.h>

#include <wfdb/ecgcodes.h>
#include <wfdb/ecgmap.h>
#include <wfdb/wfdb.h>

#include "c_interface.h"

/* The layouts of a program built against 10.5.24 (LP64). */
_Static_assert(sizeof(WFDB_Siginfo) == 80, "WFDB_Siginfo size");
/* The offsets are checked beside the size because two members of equal width could trade places
   and leave the total at 80, while a program already built would read one for the other. */
_Static_assert(offsetof(WFDB_Siginfo, gain) == 24 && offsetof(WFDB_Siginfo, initval) == 32 &&
                   offsetof(WFDB_Siginfo, nsamp) == 64 && offsetof(WFDB_Siginfo, cksum) == 72,
               "WFDB_Siginfo members");
_Static_assert(sizeof(WFDB_Anninfo) == 16, "WFDB_Anninfo size");
/* num is the single byte at 11, so four bytes of padding follow it before the aligned pointer aux
   at 16; the pointer's eight bytes then bring the size to 24. */
_Static_assert(sizeof(WFDB_Annotation) == 24 && offsetof(WFDB_Annotation, anntyp) == 8 &&
                   offsetof(WFDB_Annotation, num) == 11 && offsetof(WFDB_Annotation, aux) == 16,
               "WFDB_Annotation layout");
_Static_assert(sizeof(WFDB_Seginfo) == 72 && offsetof(WFDB_Seginfo, nsamp) == 56 &&
                   offsetof(WFDB_Seginfo, samp0) == 64,
               "WFDB_Seginfo layout");
/* caltype at 40 ends at 44, and the size is rounded up to 48 so that the eight-byte members stay
   aligned in an array. */
_Static_assert(sizeof(WFDB_Calinfo) == 48 && offsetof(WFDB_Calinfo, low) == 0 &&
                   offsetof(WFDB_Calinfo, high) == 8 && offsetof(WFDB_Calinfo, scale) == 16 &&
                   offsetof(WFDB_Calinfo, sigtype) == 24 && offsetof(WFDB_Calinfo, units) == 32 &&
                   offsetof(WFDB_Calinfo, caltype) == 40,
               "WFDB_Calinfo layout");

/* Every function of the 10.5 interface, as a program takes its address:
   it must be declared by the header and exported by the library. */
static void (*const interface_functions[])(void) = {
    (void (*)(void))isigopen, (void (*)(void))isigsettime, (void (*)(void))isgsettime,
    (void (*)(void))getvec, (void (*)(void))getframe, (void (*)(void))setgvmode,
    (void (*)(void))getgvmode, (void (*)(void))getspf, (void (*)(void))getifreq,
    (void (*)(void))setifreq, (void (*)(void))wfdbgetstart, (void (*)(void))wfdbgetskew,
    (void (*)(void))findsig, (void (*)(void))sample, (void (*)(void))sample_valid,
    (void (*)(void))tnextvec, (void (*)(void))setibsize, (void (*)(void))wfdbsetiskew,
    (void (*)(void))wfdbinit, (void (*)(void))getseginfo, (void (*)(void))setmsheader,
    (void (*)(void))osigopen, (void (*)(void))osigfopen, (void (*)(void))putvec,
    (void (*)(void))newheader, (void (*)(void))setheader, (void (*)(void))wfdbsetstart,
    (void (*)(void))setobsize, (void (*)(void))wfdbsetskew, (void (*)(void))wfdbputprolog,
    (void (*)(void))annopen, (void (*)(void))getann, (void (*)(void))putann,
    (void (*)(void))iannsettime, (void (*)(void))iannclose, (void (*)(void))oannclose,
    (void (*)(void))anndesc, (void (*)(void))strecg, (void (*)(void))ecgstr,
    (void (*)(void))ungetann, (void (*)(void))annstr, (void (*)(void))strann,
    (void (*)(void))setannstr, (void (*)(void))setanndesc, (void (*)(void))setecgstr,
    (void (*)(void))setafreq, (void (*)(void))getafreq, (void (*)(void))wfdb_isann,
    (void (*)(void))wfdb_isqrs, (void (*)(void))wfdb_setisqrs, (void (*)(void))wfdb_map1,
    (void (*)(void))wfdb_setmap1, (void (*)(void))wfdb_map2, (void (*)(void))wfdb_setmap2,
    (void (*)(void))wfdb_ammap, (void (*)(void))wfdb_mamap, (void (*)(void))wfdb_annpos,
    (void (*)(void))wfdb_setannpos, (void (*)(void))calopen, (void (*)(void))getcal,
    (void (*)(void))putcal, (void (*)(void))newcal, (void (*)(void))flushcal,
    (void (*)(void))sampfreq, (void (*)(void))setsampfreq, (void (*)(void))setbasetime,
    (void (*)(void))setbasecount, (void (*)(void))getbasecount, (void (*)(void))setcfreq,
    (void (*)(void))getcfreq, (void (*)(void))timstr, (void (*)(void))mstimstr,
    (void (*)(void))strtim, (void (*)(void))strdat, (void (*)(void))datstr,
    (void (*)(void))aduphys, (void (*)(void))physadu, (void (*)(void))muvadu,
    (void (*)(void))adumuv, (void (*)(void))getinfo, (void (*)(void))putinfo,
    (void (*)(void))setinfo, (void (*)(void))wfdb_freeinfo, (void (*)(void))getwfdb,
    (void (*)(void))setwfdb, (void (*)(void))resetwfdb, (void (*)(void))wfdbfile,
    (void (*)(void))wfdbquit, (void (*)(void))wfdbflush, (void (*)(void))wfdbquiet,
    (void (*)(void))wfdbverbose, (void (*)(void))wfdberror, (void (*)(void))wfdbversion,
    (void (*)(void))wfdbmemerr, (void (*)(void))wfdbldflags, (void (*)(void))wfdbcflags,
    (void (*)(void))wfdbdefwfdb, (void (*)(void))wfdbdefwfdbcal, (void (*)(void))wfdb_error,
    (void (*)(void))wfdb_me_fatal,
};

/* The table does its main work before this runs: an undeclared name stops the compilation and a
   missing symbol stops the link. The entries are only compared with NULL here. They must not be
   called through void (*)(void), which is not their real type. */
int c_interface_function_count(void) {
    int n = 0;
    for (size_t i = 0; i < sizeof interface_functions / sizeof interface_functions[0]; i++)
        if (interface_functions[i] != NULL) n++;
    return n;
}

/* Fills values in the order listed beside C_MACRO_COUNT, so the two must change together. The
   array parameter is really a pointer: the caller has to supply room for all eight results. */
void c_header_macros(int code, int values[C_MACRO_COUNT]) {
    values[0] = isann(code);
    values[1] = isqrs(code);
    values[2] = map1(code);
    values[3] = map2(code);
    values[4] = annpos(code);
    values[5] = mamap(code, 0);
    /* The second argument matters for NOISE, which gives 'U' when it is -1. */
    values[6] = mamap(code, -1);
    values[7] = ammap(code);
}

/* Returns 0, or the number of the first check that fails. The changes to this file's tables are
   not undone: a second call would find 44 for code 42 and return 1, and c_header_macros would
   report the altered entries afterwards. */
int c_header_setters(void) {
    /* The program's tables are its own: the library's setters leave them. */
    wfdb_setisqrs(42, 1);
    if (isqrs(42) != 0) return 1;
    int big = 300;
    /* The table entry is one byte wide, so 300 is stored and returned as 300 - 256 = 44. The
       library's table still holds the 1 set above. */
    if (setisqrs(42, big) != 44 || isqrs(42) != 44 || wfdb_isqrs(42) != 1) return 2;
    /* Codes 0 and 50 lie outside the valid annotation codes, so the setters hand back the default
       instead of the value passed. */
    if (setmap1(0, NORMAL) != NOTQRS || setannpos(50, APHIGH) != APUNDEF) return 3;
    if (setmap2(PVC, NORMAL) != NORMAL || map2(PVC) != NORMAL) return 4;
    return 0;
}

/* The macros evaluate their code once. */
int c_macro_single_evaluation(void) {
    int code = NORMAL, calls = 0;
    /* The inner parentheses keep the comma expression a single macro argument. Each evaluation
       adds one to calls, so a macro that used its argument twice would push the total past 3. */
    int q = isqrs((calls++, code));
    int m = mamap((calls++, NOISE), -1);
    int a = ammap((calls++, 'N'));
    return q == 1 && m == 'U' && a == NORMAL && calls == 3 ? 0 : 1;
}

/* Returns 0 or the number of the failed step. Both pointers start as NULL because the macros take
   any other value for an earlier allocation to be released. */
int c_memory_macros(void) {
    char *p = NULL;
    int *v = NULL;
    SSTRCPY(p, "abc");
    if (p == NULL || strcmp(p, "abc") != 0) return 1;
    /* volatile hides the NULL from the compiler, which could otherwise warn about passing it to a
       string function. */
    const char *volatile none = NULL; /* a NULL source leaves the copy as it is */
    SSTRCPY(p, none);
    if (p == NULL || strcmp(p, "abc") != 0) return 2;
    SALLOC(v, 4, sizeof *v);
    /* The first and last of the four elements show that SALLOC clears the memory. */
    if (v == NULL || v[0] != 0 || v[3] != 0) return 3;
    SREALLOC(v, 8, sizeof *v);
    /* Only the pointer is tested, since reallocation does not promise zeros in the added elements. */
    if (v == NULL) return 4;
    SFREE(p);
    SFREE(v);
    if (p != NULL || v != NULL) return 5;
    /* A failure is reported through the library's messages and, after
       wfdbmemerr(0), does not end the process. */
    wfdbquiet();
    /* This has to precede MEMERR, which would otherwise end the test process. */
    wfdbmemerr(0);
    MEMERR(p, 3, 4);
    if (wfdb_me_fatal() != 0) return 6;
    /* The macro turns its first argument into text, hence the "p" in the message; the count and
       size appear unmultiplied. */
    if (strcmp(wfdberror(), "WFDB: can't allocate (3*4) bytes for p\n") != 0) return 7;
    /* The setting is shared by the whole process, so the fatal behaviour is put back for later
       callers and then read back as 1. */
    wfdbmemerr(1);
    return wfdb_me_fatal() == 1 ? 0 : 8;
}
