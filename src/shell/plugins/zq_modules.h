/* The blocks that pass between this program and the shared libraries that it loads: network
   components, the backup module and plug-in packages. A plain C header, so that such a library
   can be written in C. The fields keep the order of the program's interfaces; a slot that holds a
   pointer or a handle is pointer-wide, so the offsets after the first such slot depend on the
   machine (docs/file-formats.md). Texts are length-prefixed: a length byte, then the characters. */

#ifndef ZQ_MODULES_H
#define ZQ_MODULES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Network components: "<name>.so" in the folder "NetWork" of the settings folder. ---- */

#define ZQ_NETWORK_ENTRY "net_c32"
#define ZQ_NAMES_ITSELF 0x4E455743u /* 'NEWC' */
#define ZQ_NETWORK_NAME_COPY 256

typedef struct ZqNetworkCallBlock {
  uint32_t selector;           /* 0 open, 1 poll, 2 close, then the component's own */
  int32_t result;              /* 0 done; above 0 still working; below 0 an error */
  uint32_t reference;          /* the component's own value, which the open call returns */
  int32_t longA;               /* the arguments and answers of the selectors */
  int32_t longB;
  int32_t longC;
  const unsigned char* name;   /* a name handed in (selector 7) */
  const unsigned char* text;   /* a name handed in (3, 4, 21, 22); the open call's own name out */
  int32_t longD;
  intptr_t instance;           /* the program's, in the open call; a long for 10, 11 and 17 */
  int32_t longE;
  uint32_t flag;               /* 1 for selectors 11, 17 and 18 */
  uint32_t code;               /* four characters: 'altp', 'time', 'cryp', 'PICT'; the signature out */
  int32_t kind;                /* the open call's kind out, low 16 bits; a long for 12 and 13 */
  unsigned char nameCopy[ZQ_NETWORK_NAME_COPY]; /* where the program keeps a name it hands in */
} ZqNetworkCallBlock;

typedef void (*ZqNetworkEntry)(ZqNetworkCallBlock* block);

/* ---- The backup module: handed the open database's files. ---- */

typedef struct ZqBackupModuleBlock {
  unsigned char dataFileName[82];      /* 81 and a pad byte */
  int16_t dataFileVolume;
  unsigned char structureName[82];
  int16_t structureVolume;
  int16_t dataSegmentFile;             /* file reference of the current data segment */
  int16_t databaseResourceFile;
  int16_t structureResourceFile;
  uint8_t fromPlainBackup;             /* 1 from the plain backup, 0 after a journal rollover */
  uint8_t pad1;
  int16_t journalFile;                 /* after a rollover: the old journal, now named ".2" */
  unsigned char journalName[42];
  int16_t journalVolume;
  void* journalPair;                   /* the journal file variable, then the 36-byte header */
  void* reserved[3];
  void (*callback)(void*, void*);      /* does nothing */
  uint8_t three;                       /* 3 */
  uint8_t zero;                        /* 0 */
} ZqBackupModuleBlock;

#define ZQ_BACKUP_ENTRY "zq_backup"
typedef void (*ZqBackupEntry)(ZqBackupModuleBlock* block);

/* ---- What a package may ask of the program. ---- */

/* The block of every service: each reads some fields and answers in some. The 32-bit program
   put a handle at 266; here that slot is pointer-wide, so the fields after it move. It never
   holds an address: a handle, a list or a dialog goes to and fro as an id that the program handed
   out, which it looks up again at each use. */
typedef struct ZqPluginCallBlock {
  int16_t wordA;           /* first in/out word */
  int16_t wordB;           /* second in/out word */
  uint8_t reserved0[4];
  uint8_t flag;            /* a flag in, or a flag answered */
  uint8_t answer;          /* an answer byte */
  unsigned char text[256]; /* a text in or out, length-prefixed */
  intptr_t handle;         /* a handle's id, or a value, in or out */
  int16_t result;          /* 0 done */
  int32_t first;           /* the arguments: a mode, a resource type, ... */
  int32_t second;          /* a resource id, a value, an index */
  int32_t third;           /* a count or size, in or out */
  int32_t fourth;
  double real;
  int16_t date[3];         /* day, month, year */
  int32_t longResult;
  int16_t reference;       /* a file reference or a resource id out */
  unsigned char name[32];  /* an object's or a variable's name, length-prefixed */
} ZqPluginCallBlock;

/* The services, by number; each answers its block's result, ZQ_SERVICE_DONE when it is done. A
   number that names none gives -1 and touches nothing. */
#define ZQ_SERVICE_DONE 0
enum {
  ZQ_SERVICE_NOTHING = 0,        /* does nothing */
  ZQ_SERVICE_NOT_AVAILABLE = 1,  /* second := 0, first := -1 */
  ZQ_SERVICE_TOOL_BAR = 2,       /* first: 0 hide, 1 show, 2 the other way */
  ZQ_SERVICE_ALERT = 3,          /* shows the text */
  ZQ_SERVICE_HAS_TITLES = 4,     /* first := 1 when tables or fields have custom titles, else 0 */
  ZQ_SERVICE_PROGRAM_PATH = 5,   /* text := the program's full path */
  ZQ_SERVICE_COUNT_TYPES = 6,    /* third := how many resource types the current file has */
  ZQ_SERVICE_INDEXED_TYPE = 7,   /* first := the type of index third */
  ZQ_SERVICE_COUNT_OF_TYPE = 8,  /* third := how many resources of type first */
  ZQ_SERVICE_UNIQUE_ID = 9,      /* second := an id of type first that no resource has */
  ZQ_SERVICE_TITLED_TABLE = 10,  /* wordA: a title from 1 := the table that it titles */
  ZQ_SERVICE_TITLED_FIELD = 11,  /* wordA: a title, wordB: a field of it from 1 := the field */
  ZQ_SERVICE_TABLE_LISTED = 12,  /* flag := 1 when table wordA may be listed to the user, else 0 */
  ZQ_SERVICE_FIELD_LISTED = 13,  /* flag := 1 when field wordB of table wordA may be, else 0 */

  /* Resources, in the current resource file (and those opened before it, for the getters). Each
     answers the manager's result; a handle that is not the manager's (or no longer) is nil to it.
     Lists come as new handles of native-order entries: ids as 16-bit numbers, types as 32-bit
     four-character codes, names as 32-byte length-prefixed strings. */
  ZQ_SERVICE_OPEN_RESOURCE_FILE = 14,  /* text: a full path; flag 1 for writing := reference */
  ZQ_SERVICE_CLOSE_RESOURCE_FILE = 15, /* reference: a file that a package opened */
  ZQ_SERVICE_ADD_RESOURCE = 16,        /* handle as (first, second, 0: a unique id); text: a name */
  ZQ_SERVICE_GET_RESOURCE = 17,        /* (first, second) := handle */
  ZQ_SERVICE_MARK_CHANGED = 18,        /* handle */
  ZQ_SERVICE_REMOVE_RESOURCE = 19,     /* handle; else (first, second, 0: by the name in text) */
  ZQ_SERVICE_DESCRIBE_RESOURCE = 20,   /* handle, else (first, second or the name in text)
                                          := second the id, text the name, third the size */
  ZQ_SERVICE_NAME_RESOURCE = 21,       /* handle, else (first, second) := the name in text */
  ZQ_SERVICE_INDEXED_RESOURCE = 22,    /* (first, second: an index from 1) := handle */
  ZQ_SERVICE_LOCK_RESOURCE = 23,       /* handle; flag 1 lock, 0 unlock */
  ZQ_SERVICE_RESOURCE_LOAD = 24,       /* flag 0: what is not in memory comes empty */
  ZQ_SERVICE_RESOURCE_IDS = 25,        /* first := handle of the ids, third their count */
  ZQ_SERVICE_RESOURCE_NAMES = 26,      /* first := handle of the names, third their count */
  ZQ_SERVICE_RESOURCE_TYPES = 27,      /* handle of the types, third their count */
  ZQ_SERVICE_RESET_RESOURCE = 28,      /* handle: its data become the package's */

  /* Handles of the package's own. */
  ZQ_SERVICE_NEW_HANDLE = 29,          /* third: a size := handle, with the text's bytes first */
  ZQ_SERVICE_READ_HANDLE = 30,         /* handle, second: an offset := text (at most 255 bytes),
                                          third the handle's size */
  ZQ_SERVICE_WRITE_HANDLE = 31,        /* handle, second: an offset; the text's bytes go there */
  ZQ_SERVICE_DISPOSE_HANDLE = 32,      /* handle: the id names nothing afterwards */

  /* Files and code. */
  ZQ_SERVICE_STRUCTURE_FILE = 33,      /* flag 1 := first the structure's resource file, 0 none */
  ZQ_SERVICE_CODE_RESOURCE = 34,       /* refused: no code is handed out or run */

  /* Alerts and lists. */
  ZQ_SERVICE_CONFIRM = 35,             /* the text, with OK and Cancel := flag 1 for OK */
  ZQ_SERVICE_TABLE_LIST = 36,          /* handle := a list of the tables that may be listed */
  ZQ_SERVICE_FIELD_LIST = 37,          /* wordA: a table := handle, a list of its fields */
  ZQ_SERVICE_DISPOSE_LIST = 38,        /* handle: a list made by 36 or 37 */
  ZQ_SERVICE_MENU_ITEM = 39,           /* first: a menu id, second: an item; flag 1 enables */

  /* Form-based dialogs, named by the id of their window in first (0: the front window's); an
     object or variable by its name in `name`. A window with no dialog answers
     ZQ_SERVICE_NOT_HANDED_OUT. */
  ZQ_SERVICE_DIALOG_ROUND = 40,        /* one pass := name the object that acted, flag 1 when the
                                          dialog ended, answer 1 when it was accepted */
  ZQ_SERVICE_GET_DIALOG_LONG = 41,     /* := longResult */
  ZQ_SERVICE_SET_DIALOG_LONG = 42,     /* longResult */
  ZQ_SERVICE_GET_DIALOG_REAL = 43,     /* := real */
  ZQ_SERVICE_SET_DIALOG_REAL = 44,     /* real */
  ZQ_SERVICE_GET_DIALOG_DATE = 45,     /* := date */
  ZQ_SERVICE_SET_DIALOG_DATE = 46,     /* date */
  ZQ_SERVICE_GET_DIALOG_TIME = 47,     /* := longResult, in seconds */
  ZQ_SERVICE_SET_DIALOG_TIME = 48,     /* longResult */
  ZQ_SERVICE_GET_DIALOG_TEXT = 49,     /* := text */
  ZQ_SERVICE_SET_DIALOG_TEXT = 50,     /* text */
  ZQ_SERVICE_SET_DIALOG_PICTURE = 51,  /* handle: a copy of its picture */
  ZQ_SERVICE_SET_TEXT_ELEMENT = 52,    /* second: an element from 1, text */
  ZQ_SERVICE_SET_LONG_ELEMENT = 53,    /* second: an element from 1, longResult */
  ZQ_SERVICE_SET_REAL_ELEMENT = 54,    /* second: an element from 1, real */
  ZQ_SERVICE_SET_HASH_VARIABLE = 55,   /* longResult into the variable `name` followed by "#" */
  ZQ_SERVICE_SET_DIALOG_FORMAT = 56,   /* text: an entry filter */
  ZQ_SERVICE_SET_ENTERABLE = 57,       /* flag */
  ZQ_SERVICE_SET_ENABLED = 58,         /* flag */
  ZQ_SERVICE_SET_SHOWN = 59,           /* flag */
  ZQ_SERVICE_OBJECT_RECT = 60,         /* := second top, third left, fourth bottom, longResult
                                          right, in the form; the object is redrawn */
  ZQ_SERVICE_VARIABLE_RECT = 61,       /* the same, for the variable's objects together */
  ZQ_SERVICE_FOCUS_INFO = 62,          /* := second the target row, third the source row, fourth
                                          the source dialog's window, text the target's name */
  ZQ_SERVICE_BEGIN_DIALOG_UPDATE = 63,
  ZQ_SERVICE_END_DIALOG_UPDATE = 64,
  ZQ_SERVICE_ENTER_DIALOG = 65,        /* the dialog's variables become the process's, nesting */
  ZQ_SERVICE_LEAVE_DIALOG = 66,        /* undoes the last 65 of the same dialog */
  ZQ_SERVICE_CLOSE_DIALOG = 67,
  ZQ_SERVICE_COMPARE_NAMES = 68,       /* flag := 1 when `name` matches the pattern in text */
  ZQ_SERVICE_DISPOSE_NAMED_LIST = 69,  /* the list that the long `name` holds, made by 36 or 37 */

  /* The running process's form. */
  ZQ_SERVICE_FORM_EVENT = 70,          /* text: an object's name; the form's outside call runs */
  ZQ_SERVICE_FIELDS_TO_ARRAYS = 71,    /* handle: third ZqFieldArrayEntry; each array gets its
                                          field's values in the selection := result the language
                                          error */

  /* Controls and pop-up menus; a point is packed as vertical << 16 | horizontal, global. */
  ZQ_SERVICE_TRACK_CONTROL = 72,       /* first: a control's id, second: the point := reference
                                          the part, 0 when the mouse left it */
  ZQ_SERVICE_TABLE_MENU = 73,          /* second: the point := wordA the table chosen, 0 none */
  ZQ_SERVICE_FIELD_MENU = 74,          /* wordA: a table, second: the point := wordB the field */

  /* More of the dialogs (first and name as above). */
  ZQ_SERVICE_GET_DIALOG_PICTURE = 75,  /* := handle, a copy of the picture, 0 when it holds none */
  ZQ_SERVICE_SET_PICTURE_ELEMENT = 76, /* second: an element from 1, handle: a copy of its picture */
  ZQ_SERVICE_GET_DIALOG_ARRAY = 77,    /* := handle, the array as one value of the value stream
                                          (native order), 0 when the variable holds no array */
  ZQ_SERVICE_SET_DIALOG_ARRAY = 78     /* handle: one array in that form, nothing after it */
};

/* One pair of the fields-to-arrays service, 42 bytes. */
#pragma pack(push, 2)
typedef struct ZqFieldArrayEntry {
  unsigned char arrayName[32]; /* length-prefixed */
  int32_t element;             /* unused */
  uint8_t scope;               /* 2 interprocess, else the process's */
  uint8_t pad;
  int16_t table;
  int16_t field;               /* 0: the record numbers */
} ZqFieldArrayEntry;
#pragma pack(pop)
/* A service that finds no handle, list or file behind an id that it needs. */
#define ZQ_SERVICE_NOT_HANDED_OUT 4010
/* A service that this program refuses, such as running code. */
#define ZQ_SERVICE_REFUSED 4011
/* The titled table and field answer these for a title or a field outside the titles' counts;
   without titles they change nothing. */
#define ZQ_SERVICE_NO_SUCH_TITLE 4001
#define ZQ_SERVICE_NO_SUCH_FIELD 4003

/* The program's entry for them, which the describe call hands to the package. */
typedef int32_t (*ZqServiceEntry)(int32_t service, ZqPluginCallBlock* block);

/* ---- Plug-in packages: "<name>.so" in the program's package folder. ---- */

#define ZQ_PACKAGE_ENTRY "zq_package"
#define ZQ_TABLE_ENTRY_SIZE 76
#define ZQ_MOST_PACKAGE_ROUTINES 256

/* The package's entry in the package table. */
typedef struct ZqPackageEntry {
  unsigned char name[32];
  uint16_t packageId;
  uint16_t secondId;
  uint16_t routineCount;
  uint16_t reserved0;
  uint8_t workArea[32]; /* the package's own, handed to it with every call */
  uint8_t reserved[4];
} ZqPackageEntry;

/* One routine of a package, numbered from 1 within it. */
typedef struct ZqRoutineEntry {
  unsigned char name[32];
  uint16_t number;
  uint8_t resultType;
  uint8_t parameterCount;
  uint8_t parameterTypes[32];
  uint8_t reserved[8];
} ZqRoutineEntry;

/* Selector 0 asks the package to describe itself: its entry, and up to `capacity` routines. */
#define ZQ_DESCRIBE 0
typedef struct ZqDescribeBlock {
  ZqPackageEntry package;
  uint16_t capacity;
  uint16_t count;
  ZqRoutineEntry* routines;
  ZqServiceEntry services; /* the program's, in: for as long as the package is loaded */
} ZqDescribeBlock;

/* The four arguments of every call: a selector (a routine's number), its argument block, the
   package's work area, and where the result goes. */
typedef int32_t (*ZqPackageEntryPoint)(int32_t selector, void* arguments, void* workArea,
                                       int32_t* result);

/* A call of a package's routine from a method: a slot for each parameter, in the types that the
   routine declared (its entry's parameterTypes, as the language numbers them: 1 short, 2 long,
   3 and 13 extended, 4 string, 5 text, 12 64-bit, 14 double), and one for the result. Reals go as
   doubles; strings and texts are length-prefixed and cut at 255 characters. A slot of any other
   type holds nothing. What the routine leaves in a parameter's slot goes back to a variable given
   as that argument. */
#define ZQ_TEXT_SLOT 256
typedef struct ZqValueSlot {
  int32_t type;
  int32_t whole;  /* short, long */
  int64_t wide;   /* 64-bit */
  double real;    /* extended, double */
  unsigned char text[ZQ_TEXT_SLOT];
} ZqValueSlot;

typedef struct ZqRoutineCall {
  uint16_t count;
  ZqValueSlot* parameters;
  ZqValueSlot* result;
} ZqRoutineCall;

/* The events that a package's window routine gets, and the block of each call. The routine keeps
   what it wants in `*privateData`; a window whose routine leaves it at 0 at opening is refused. */
typedef struct ZqEvent {
  int16_t what;
  uint32_t message;
  uint32_t when;
  int16_t v, h;
  uint16_t modifiers;
} ZqEvent;

typedef struct ZqRect {
  int16_t top, left, bottom, right;
} ZqRect;

/* What event 602 tells the routine of an area in a form of the object that holds it. */
#define ZQ_OBJECT_EVENT 602
#define ZQ_OBJECT_DESCRIPTION 1541
typedef struct ZqObjectDescription {
  int16_t code;          /* 1541 */
  int16_t objectType;    /* 9, a variable object */
  int16_t subKind;       /* 10 a chart area, 11 a plug-in area */
  ZqRect rect;           /* in the form */
  int16_t font, size;
  uint16_t face;
  int16_t justification;
  int32_t valueSize;     /* of the object's stored data, which `value` holds */
  const uint8_t* value;
} ZqObjectDescription;

typedef struct ZqAreaCallBlock {
  ZqRect* rect;
  ZqEvent* event;
  const unsigned char* name;
  int32_t* privateData;
  const ZqObjectDescription* object; /* with event 602 only */
} ZqAreaCallBlock;

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(sizeof(ZqPackageEntry) == ZQ_TABLE_ENTRY_SIZE);
static_assert(sizeof(ZqRoutineEntry) == ZQ_TABLE_ENTRY_SIZE);
static_assert(sizeof(ZqFieldArrayEntry) == 42);
static_assert(__builtin_offsetof(ZqNetworkCallBlock, name) == 24);
static_assert(__builtin_offsetof(ZqBackupModuleBlock, journalPair) == 224);
#endif

#endif
