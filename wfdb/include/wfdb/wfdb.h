/* wfdb.h: the WFDB signal library, 10.5 interface.

   Types, records and constants of the 10.5 interface and the prototypes of
   the functions this library provides. C ABI; the member order of every
   record is part of the ABI. */

#ifndef WFDB_WFDB_H
#define WFDB_WFDB_H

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

#define WFDB_FMT_LIST {0, 8, 16, 61, 80, 160, 212, 310, 311, 24, 32}
#define WFDB_NFMTS 11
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

#ifdef __cplusplus
extern "C" {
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

/* Output signals and headers */
int osigopen(char *record, WFDB_Siginfo *siarray, unsigned int nsig);
int osigfopen(WFDB_Siginfo *siarray, unsigned int nsig);
int putvec(WFDB_Sample *vector);
int newheader(char *record);
int setheader(char *record, WFDB_Siginfo *siarray, unsigned int nsig);
void wfdbsetstart(WFDB_Signal s, long bytes);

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
   the frame layout; the shortest file's), when the record's signal groups
   are regular or remote (http, https) files that getvec reads frame by frame (no skew, no
   differences, no resampling, one sample per frame, one segment). Then
   getvec and getframe deliver the same rows, and after reading,
   isigsettime(t) to a frame already read leaves the reading as
   isigsettime(0) and t reads would. It only bounds the count: checks and
   short files make it smaller. -1 when any of this does not hold. */
long wfdb_getvecs_hint(void);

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

#ifdef __cplusplus
}
#endif

#endif /* WFDB_WFDB_H */
