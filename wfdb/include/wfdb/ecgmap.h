/* ecgmap.h: mapping macros over the annotation codes.

   The tables are the program's own (static, one copy per translation
   unit); the library's copies, used by the wfdb_* functions, are separate.
   Each macro stores its code argument in wfdb_mt first, so the argument
   is evaluated once. A table and its macros are left out when the macro's
   name is already defined. */

#ifndef wfdb_ECGMAP_H
#define wfdb_ECGMAP_H

#ifndef wfdb_ECGCODES_H
#include <wfdb/ecgcodes.h>
#endif

/* Annotation positions, for programs that draw annotations. */
#define APUNDEF 0 /* undefined type */
#define APSTD 1   /* standard position */
#define APHIGH 2  /* a level above APSTD */
#define APLOW 3   /* a level below APSTD */
#define APATT 4   /* attached to the signal given by chan */
#define APAHIGH 5 /* a level above APATT */
#define APALOW 6  /* a level below APATT */

/* A program that uses some of the tables only is not warned of the rest. */
#if defined(__GNUC__)
#define wfdb_ECGMAP_UNUSED __attribute__((unused))
#else
#define wfdb_ECGMAP_UNUSED
#endif

static int wfdb_mt wfdb_ECGMAP_UNUSED; /* the code being mapped */

#define isann(A) ((wfdb_mt = (A)) > 0 && wfdb_mt <= ACMAX)

#ifndef isqrs
static char wfdb_qrs[] wfdb_ECGMAP_UNUSED = {
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 0 - 9 */
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, /* 10 - 19 */
    0, 0, 0, 0, 0, 1, 0, 0, 0, 0, /* 20 - 29 */
    1, 1, 0, 0, 1, 1, 0, 0, 1, 0, /* 30 - 39 */
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0  /* 40 - 49 */
};
#define isqrs(A) (isann(A) ? wfdb_qrs[wfdb_mt] : 0)
#define setisqrs(A, X) (isann(A) ? (wfdb_qrs[wfdb_mt] = (X)) : 0)
#endif

#ifndef map1
static char wfdb_mp1[] wfdb_ECGMAP_UNUSED = {
    NOTQRS, NORMAL, NORMAL, NORMAL, NORMAL, PVC,    FUSION, NORMAL, NORMAL, NORMAL, /* 0 - 9 */
    PVC,    NORMAL, NORMAL, NORMAL, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, /* 10 - 19 */
    NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NORMAL, NOTQRS, NOTQRS, NOTQRS, NOTQRS, /* 20 - 29 */
    LEARN,  PVC,    NOTQRS, NOTQRS, NORMAL, NORMAL, NOTQRS, NOTQRS, NORMAL, NOTQRS, /* 30 - 39 */
    NOTQRS, PVC,    NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS  /* 40 - 49 */
};
#define map1(A) (isann(A) ? wfdb_mp1[wfdb_mt] : NOTQRS)
#define setmap1(A, X) (isann(A) ? (wfdb_mp1[wfdb_mt] = (X)) : NOTQRS)
#endif

#ifndef map2
static char wfdb_mp2[] wfdb_ECGMAP_UNUSED = {
    NOTQRS, NORMAL, NORMAL, NORMAL, SVPB,   PVC,    FUSION, SVPB,   SVPB,   SVPB,   /* 0 - 9 */
    PVC,    NORMAL, NORMAL, NORMAL, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, /* 10 - 19 */
    NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NORMAL, NOTQRS, NOTQRS, NOTQRS, NOTQRS, /* 20 - 29 */
    LEARN,  PVC,    NOTQRS, NOTQRS, NORMAL, NORMAL, NOTQRS, NOTQRS, NORMAL, NOTQRS, /* 30 - 39 */
    NOTQRS, PVC,    NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS, NOTQRS  /* 40 - 49 */
};
#define map2(A) (isann(A) ? wfdb_mp2[wfdb_mt] : NOTQRS)
#define setmap2(A, X) (isann(A) ? (wfdb_mp2[wfdb_mt] = (X)) : NOTQRS)
#endif

#ifndef ammap
/* AHA letters 'E' to ']' to MIT codes. */
static char wfdb_ammp[] wfdb_ECGMAP_UNUSED = {
    VESC,   FUSION, NOTQRS, NOTQRS, NOTQRS, /* 'E' - 'I' */
    NOTQRS, NOTQRS, NOTQRS, NOTQRS, NORMAL, /* 'J' - 'N' */
    NOTE,   PACE,   UNKNOWN, RONT,  NOTQRS, /* 'O' - 'S' */
    NOTQRS, NOISE,  PVC,    NOTQRS, NOTQRS, /* 'T' - 'X' */
    NOTQRS, NOTQRS, VFON,   NOTQRS, VFOFF   /* 'Y' - ']' */
};
#define ammap(A) (('D' < (wfdb_mt = (A)) && wfdb_mt <= ']') ? wfdb_ammp[wfdb_mt - 'E'] : NOTQRS)
#endif

#ifndef mamap
/* MIT codes to AHA letters. */
static char wfdb_mamp[] wfdb_ECGMAP_UNUSED = {
    'O', 'N', 'N', 'N', 'N', 'V', 'F', 'N', 'N', 'N', /* 0 - 9 */
    'E', 'N', 'P', 'Q', 'U', 'O', 'O', 'O', 'O', 'O', /* 10 - 19 */
    'O', 'O', 'O', 'O', 'O', 'N', 'O', 'O', 'O', 'O', /* 20 - 29 */
    'Q', 'O', '[', ']', 'N', 'N', 'O', 'O', 'N', 'O', /* 30 - 39 */
    'O', 'R', 'O', 'O', 'O', 'O', 'O', 'O', 'O', 'O'  /* 40 - 49 */
};
#define mamap(A, S) \
    (isann(A) ? (((wfdb_mt = wfdb_mamp[wfdb_mt]) == 'U' && (S) != -1) ? 'O' : wfdb_mt) : 'O')
#endif

#ifndef annpos
static char wfdb_annp[] wfdb_ECGMAP_UNUSED = {
    APUNDEF, APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   /* 0 - 9 */
    APSTD,   APSTD,   APSTD,   APSTD,   APHIGH,  APUNDEF, APHIGH,  APUNDEF, APHIGH,  APHIGH,  /* 10 - 19 */
    APHIGH,  APHIGH,  APHIGH,  APHIGH,  APHIGH,  APSTD,   APHIGH,  APHIGH,  APLOW,   APHIGH,  /* 20 - 29 */
    APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   APSTD,   APHIGH,  APHIGH,  APSTD,   APHIGH,  /* 30 - 39 */
    APHIGH,  APSTD,   APUNDEF, APUNDEF, APUNDEF, APUNDEF, APUNDEF, APUNDEF, APUNDEF, APUNDEF  /* 40 - 49 */
};
#define annpos(A) (isann(A) ? wfdb_annp[wfdb_mt] : APUNDEF)
#define setannpos(A, X) (isann(A) ? (wfdb_annp[wfdb_mt] = (X)) : APUNDEF)
#endif

#endif /* wfdb_ECGMAP_H */
