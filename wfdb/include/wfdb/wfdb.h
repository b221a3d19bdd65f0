/* wfdb.h: the WFDB signal library, 10.5 interface.

   Types, records and constants of the 10.5 interface and the prototypes of
   the functions this library provides. C ABI; the member order of every
   record is part of the ABI. */

#ifndef WFDB_WFDB_H
#define WFDB_WFDB_H

/* Programs written for the 10.5 header rely on these two (exit, calloc,
   free, strlen, strcpy), and the memory macros below use them. */
#include <stdlib.h>
#include <string.h>

#define WFDB_MAJOR 10
#define WFDB_MINOR 5
#define WFDB_RELEASE 24
/* 1: http:// and https:// names are read (the library was built with
   libcurl); a build without it defines 0. */
#ifndef WFDB_NETFILES
#define WFDB_NETFILES 1
#endif

typedef int WFDB_Sample;         /* ADC units */
typedef long WFDB_Time;          /* sample intervals */
typedef long WFDB_Date;          /* Julian day number */
typedef double WFDB_Frequency;   /* Hz */
typedef double WFDB_Gain;        /* ADC units per physical unit */
typedef unsigned int WFDB_Group;
typedef unsigned int WFDB_Signal;
typedef unsigned int WFDB_Annotator;

#define WFDB_INVALID_SAMPLE (-32768)
#define WFDB_MAXANN 2 /* legacy sizes: no limit is enforced */
#define WFDB_MAXSIG 32
#define WFDB_MAXSPF 4
#define WFDB_MAXRNL 50 /* record names are kept to at most 50 characters */
#define WFDB_MAXUSL 50 /* units longer than this are truncated */
#define WFDB_MAXDSL 100 /* descriptions longer than this are truncated */

#define WFDB_READ 0
#define WFDB_WRITE 1
#define WFDB_AHA_READ 2
#define WFDB_AHA_WRITE 3
#define WFDB_APPEND 4

/* The formats of the 10.5 interface, then the FLAC formats (which a build
   without libFLAC refuses as illegal). */
#define WFDB_FMT_LIST {0, 8, 16, 61, 80, 160, 212, 310, 311, 24, 32, 508, 516, 524}
#define WFDB_NFMTS 14
#define WFDB_DEFFREQ 250.0
#define WFDB_DEFGAIN 200.0
#define WFDB_DEFRES 12

#define WFDB_LOWRES 0
#define WFDB_HIGHRES 1
#define WFDB_GVPAD 2

typedef struct WFDB_siginfo {
    char *fname;          /* signal file name */
    char *desc;           /* description */
    char *units;          /* physical units; NULL when not given (millivolts) */
    WFDB_Gain gain;       /* ADC units per physical unit; 0 = uncalibrated */
    WFDB_Sample initval;  /* value of sample 0 */
    WFDB_Group group;     /* signal group number */
    int fmt;              /* storage format */
    int spf;              /* samples per frame, >= 1 */
    int bsize;            /* block size, 0 for ordinary files */
    int adcres;           /* ADC resolution in bits */
    int adczero;          /* ADC output for 0 V input */
    int baseline;         /* ADC output for 0 physical units */
    long nsamp;           /* length in frames; 0 = unspecified */
    int cksum;            /* 16-bit checksum of all samples */
} WFDB_Siginfo;

typedef struct WFDB_anninfo {
    char *name;  /* annotator name */
    int stat;    /* WFDB_READ, WFDB_WRITE, WFDB_AHA_READ or WFDB_AHA_WRITE */
} WFDB_Anninfo;

typedef struct WFDB_ann {
    WFDB_Time time;       /* time in sample intervals */
    char anntyp;          /* annotation code */
    signed char subtyp;
    unsigned char chan;
    signed char num;
    unsigned char *aux;   /* aux[0] = n, aux[1..n] = bytes; NULL = none */
} WFDB_Annotation;

typedef struct WFDB_seginfo {
    char recname[WFDB_MAXRNL + 1];
    WFDB_Time nsamp, samp0;
} WFDB_Seginfo;

/* Calibration: caltype is the coupling (bit 0) plus the pulse shape. */
#define WFDB_AC_COUPLED 0
#define WFDB_DC_COUPLED 1
#define WFDB_CAL_SQUARE 2
#define WFDB_CAL_SINE 4
#define WFDB_CAL_SAWTOOTH 6
#define WFDB_CAL_UNDEF 8

typedef struct WFDB_calinfo {
    double low;      /* pulse low level (physical units) */
    double high;     /* pulse high level; AC-coupled: the amplitude */
    double scale;    /* plotting scale, physical units per cm */
    char *sigtype;   /* matched against signal descriptions (as a prefix) */
    char *units;     /* matched against signal units (exactly) */
    int caltype;     /* WFDB_AC_COUPLED or WFDB_DC_COUPLED, plus the shape */
} WFDB_Calinfo;

/* Memory macros. Each is one brace-enclosed block; P is an lvalue
   pointer, evaluated several times. MEMERR reports through the library's
   messages and ends the process unless wfdbmemerr(0) was called. */
#define MEMERR(P, N, S) \
    { \
        wfdb_error("WFDB: can't allocate (%ld*%ld) bytes for %s\n", \
                   (long)(size_t)(N), (long)(size_t)(S), #P); \
        if (wfdb_me_fatal()) exit(1); \
    }
#define SFREE(P) \
    { \
        if (P) { \
            free(P); \
            P = 0; \
        } \
    }
#define SUALLOC(P, N, S) \
    { \
        if (!(P = calloc((N), (S)))) MEMERR(P, (N), (S)); \
    }
#define SALLOC(P, N, S) \
    { \
        SFREE(P); \
        SUALLOC(P, (N), (S)) \
    }
#define SREALLOC(P, N, S) \
    { \
        if (!(P = realloc((P), (N) * (S)))) MEMERR(P, (N), (S)); \
    }
#define SSTRCPY(P, Q) \
    { \
        if (Q) { \
            SALLOC(P, (size_t)strlen(Q) + 1, 1); \
            strcpy(P, Q); \
        } \
    }

#ifdef __cplusplus
extern "C" {
#endif
/* The library is built with hidden visibility: what this header declares
   is its whole interface, and all it exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/* Input signals */
int isigopen(char *record, WFDB_Siginfo *siarray, int nsig);
int isigsettime(WFDB_Time t);
int isgsettime(WFDB_Group g, WFDB_Time t);
int getvec(WFDB_Sample *vector);
int getframe(WFDB_Sample *vector);
void setgvmode(int mode);
int getgvmode(void);
int getspf(void);
WFDB_Frequency getifreq(void);
int setifreq(WFDB_Frequency f);
long wfdbgetstart(WFDB_Signal s);
int wfdbgetskew(WFDB_Signal s);
int findsig(char *signame);
WFDB_Sample sample(WFDB_Signal s, WFDB_Time t);
int sample_valid(void);
WFDB_Time tnextvec(WFDB_Signal s, WFDB_Time t);
int setibsize(int input_buffer_size);
void wfdbsetiskew(WFDB_Signal s, int skew);
int wfdbinit(char *record, WFDB_Anninfo *aiarray, unsigned int nann,
             WFDB_Siginfo *siarray, unsigned int nsig);

/* Multi-segment records */
int getseginfo(WFDB_Seginfo **segments);
int setmsheader(char *record, char **segnames, unsigned int nsegments);

/* Output signals and headers */
int osigopen(char *record, WFDB_Siginfo *siarray, unsigned int nsig);
int osigfopen(WFDB_Siginfo *siarray, unsigned int nsig);
int putvec(WFDB_Sample *vector);
int newheader(char *record);
int setheader(char *record, WFDB_Siginfo *siarray, unsigned int nsig);
void wfdbsetstart(WFDB_Signal s, long bytes);
int setobsize(int output_buffer_size);
void wfdbsetskew(WFDB_Signal s, int skew);
int wfdbputprolog(char *prolog, long bytes, WFDB_Signal s);

/* Annotations */
int annopen(char *record, WFDB_Anninfo *aiarray, unsigned int nann);
int getann(WFDB_Annotator a, WFDB_Annotation *annot);
int putann(WFDB_Annotator a, WFDB_Annotation *annot);
int iannsettime(WFDB_Time t);
void iannclose(WFDB_Annotator a);
void oannclose(WFDB_Annotator a);
char *anndesc(int code);
int strecg(char *mnemonic);
char *ecgstr(int code);
int ungetann(WFDB_Annotator a, WFDB_Annotation *annot);
char *annstr(int code);
int strann(char *mnemonic);
int setannstr(int code, char *mnemonic);
int setanndesc(int code, char *description);
int setecgstr(int code, char *mnemonic);
void setafreq(WFDB_Frequency f);
WFDB_Frequency getafreq(void);

/* The library's own copies of the <wfdb/ecgmap.h> tables */
int wfdb_isann(int code);
int wfdb_isqrs(int code);
int wfdb_setisqrs(int code, int newval);
int wfdb_map1(int code);
int wfdb_setmap1(int code, int newval);
int wfdb_map2(int code);
int wfdb_setmap2(int code, int newval);
int wfdb_ammap(int code);
int wfdb_mamap(int code, int subtype);
int wfdb_annpos(int code);
int wfdb_setannpos(int code, int newval);

/* Calibration */
int calopen(char *calibration_filename);
int getcal(char *description, char *units, WFDB_Calinfo *cal);
int putcal(WFDB_Calinfo *cal);
int newcal(char *calibration_filename);
void flushcal(void);

/* Frequencies, base time, time and date strings */
WFDB_Frequency sampfreq(char *record);
int setsampfreq(WFDB_Frequency f);
int setbasetime(char *string);
void setbasecount(double count);
double getbasecount(void);
void setcfreq(WFDB_Frequency f);
WFDB_Frequency getcfreq(void);
char *timstr(WFDB_Time t);
char *mstimstr(WFDB_Time t);
WFDB_Time strtim(char *string);
WFDB_Date strdat(char *string);
char *datstr(WFDB_Date d);

/* Unit conversion */
double aduphys(WFDB_Signal s, WFDB_Sample a);
WFDB_Sample physadu(WFDB_Signal s, double v);
WFDB_Sample muvadu(WFDB_Signal s, int microvolts);
int adumuv(WFDB_Signal s, WFDB_Sample a);

/* Info strings */
char *getinfo(char *record);
int putinfo(char *info);
int setinfo(char *record);
void wfdb_freeinfo(void);

/* Database path and files */
char *getwfdb(void);
void setwfdb(char *path);
void resetwfdb(void);
char *wfdbfile(char *type, char *record);

/* Library as a whole */
void wfdbquit(void);
void wfdbflush(void);
void wfdbquiet(void);
void wfdbverbose(void);
char *wfdberror(void);
char *wfdbversion(void);
void wfdbmemerr(int exit_on_error);
const char *wfdbldflags(void);
const char *wfdbcflags(void);
const char *wfdbdefwfdb(void);
const char *wfdbdefwfdbcal(void);
/* Used by MEMERR: a message printed and kept as the library's own are,
   and whether an allocation failure ends the process. */
void wfdb_error(const char *format, ...);
int wfdb_me_fatal(void);

/* Extensions of this library, beyond the 10.5 interface. Callers test
   WFDB_HAVE_VALUE_COUNTS before using them. */
#define WFDB_HAVE_VALUE_COUNTS 1
int wfdb_getvec_size(void);   /* values one getvec call writes: one per open input signal */
int wfdb_getframe_size(void); /* values one getframe call writes: the sum of their spf */
int wfdb_putvec_size(void);   /* values one putvec call takes: the sum of the open output signals' spf */

/* Bulk reading: wfdb_getvecs(out, n, &status) makes up to n getvec calls
   (wfdb_getframes: getframe calls) into consecutive rows of out, each of
   the size the first call writes (wfdb_getvec_size() or
   wfdb_getframe_size() values), with every result, code, message and
   position of those calls. It stops after the first call that returns a
   negative value, stores the result of the last call made in *status, and
   returns the number of calls made (*status is left as it is when that is
   0). */
#define WFDB_HAVE_BULK_READS 1
long wfdb_getvecs(WFDB_Sample *out, long nframes, int *status);
long wfdb_getframes(WFDB_Sample *out, long nframes, int *status);
/* For reading a whole record in one pass: the number of frames the signal
   files of the open record can hold from sample 0 on (from their sizes and
   the frame layout, or the frame count a compressed file's stream header
   states; the shortest file's), when the record's signal groups are
   regular or remote (http, https) files that getvec reads frame by frame
   (no skew, no differences, no resampling, one sample per frame); for a
   multi-segment record read one sample per frame without resampling, its
   length from the layout. Then getvec and getframe deliver the same rows.
   In high resolution with every signal at ISPFMAX samples per frame (EDF
   files), the number of vectors getvec delivers, ISPFMAX a frame (which
   getframe's rows are not). After reading, isigsettime(t) to a frame already read leaves the
   reading as isigsettime(0) and t reads would. It bounds the count
   (checks and short files make it smaller) but where files hold more than
   they state: a compressed stream whose header understates its samples,
   a segment whose file outlasts its length in the layout. -1 when none
   of this holds. */
long wfdb_getvecs_hint(void);

/* Read-ahead: wfdb_readahead(n) says that the next n getvec or getframe
   calls will follow (wfdb_getvecs says so itself), so that remote signal
   files fetch those bytes in a few large requests instead of a page at a
   time. It changes no result. */
#define WFDB_HAVE_READAHEAD 1
void wfdb_readahead(long nframes);

/* The host's interrupt: a hook returns non-zero while the host (MATLAB,
   Octave) has an interrupt pending (Ctrl-C). Network transfers ask the
   latest hook still registered, about once a second, and end as failed
   reads when it answers yes. A plug-in removes its hook before it is
   unloaded. */
#define WFDB_HAVE_INTERRUPT_HOOK 1
void wfdb_add_interrupt_hook(int (*hook)(void));
void wfdb_remove_interrupt_hook(int (*hook)(void));

/* Read positions of one input annotator. wfdb_anntell(an, &pos) saves
   where input annotator an is: the annotation its next getann delivers
   (or the end it meets). wfdb_annseek(an, &pos) brings it back there,
   with one seek, whatever the times in the file; no other annotator
   moves. A position belongs to the annotator it was taken from for as
   long as that one stays open. Both return 0; -2 when an is no input
   annotator, or pos was taken from another one (annseek); -1 when the
   file cannot be repositioned. wfdb_annreads(an) counts the annotations
   decoded from an's file since it was opened (what a way of reading
   costs), or gives -1 when an is no input annotator. */
#define WFDB_HAVE_ANNOTATOR_POSITIONS 1
typedef struct {
    long long opaque[4];
} WFDB_Annpos;
int wfdb_anntell(WFDB_Annotator an, WFDB_Annpos *pos);
int wfdb_annseek(WFDB_Annotator an, const WFDB_Annpos *pos);
long wfdb_annreads(WFDB_Annotator an);

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
#ifdef __cplusplus
}
#endif

#endif /* WFDB_WFDB_H */
