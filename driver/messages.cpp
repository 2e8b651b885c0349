// The message catalogue. Accented letters are code page 437 bytes written
// as hex escapes; a literal is split after each escape so that the letters
// behind it are not read as more hex digits ("r\x82" "cente").
#include "messages.h"

Language g_language = LANG_ENGLISH;

namespace {
constexpr char EMPTY_TEXT[] = "";

// One text in each language for both failed program starts.
constexpr char EN_EXEC_FAILED[] = "Problem executing %s";
constexpr char FR_EXEC_FAILED[] = "Probl\x8A" "me d'ex\x82" "cution %s";
constexpr char DE_EXEC_FAILED[] = "Problem beim Ausf\x81" "hren von %s";
constexpr char IT_EXEC_FAILED[] = "Problema durante l'esecuzione %s";
constexpr char ES_EXEC_FAILED[] = "Problema de ejecuci\xA2" "n %s";

// Columns: none, English, French, German, Italian, Spanish. Read only while
// compiling: the program keeps the catalogue built from it below.
constexpr const char* TEXTS[MESSAGE_COUNT][LANGUAGE_COUNT] = {
    // MSG_NEED_DOS3
    {EMPTY_TEXT,
     "Need Dos version 3.0 or higher.\r\n",
     "Version 3.0 ou plus r\x82" "cente de DOS n\x82" "cessaire.\r\n",
     "DOS Version 3.0 oder h\x94" "her erforderlich\r\n",
     "E' necessario utilizzare DOS versione 3.0 o successiva.\r\n",
     "Se necesita la versi\xA2" "n 3.0 de DOS o una posterior.\r\n",
    },
    // MSG_HIT_ANY_KEY
    {EMPTY_TEXT,
     "[ Hit any key ]",
     "[ Appuyez sur une touche quelconque ]",
     "[ Beliebige Taste dr\x81" "cken ]",
     "[ Premere un tasto qualsiasi ]",
     "[ Pulse cualquier tecla ]",
    },
    // MSG_OUTPUT_CAPTION
    {EMPTY_TEXT,
     " Self-Extractor ",
     " Auto-extracteur ",
     " Sich selbst extrahierende Datei ",
     " Estrattore automatico ",
     " Extractor autom\xA0" "tico ",
    },
    // MSG_OUT_OF_MEMORY
    {EMPTY_TEXT,
     "Out of memory.",
     "M\x82" "moire insuffisante",
     "Nicht genug Speicherkapazit\x84" "t",
     "Memoria esaurita",
     "Memoria agotada",
    },
    // MSG_CANT_OPEN
    {EMPTY_TEXT,
     "Can't open %s",
     "Ouverture impossible %s",
     "Kann nicht \x94" "ffnen: %s",
     "Impossibile aprire %s",
     "Incapaz de abrir %s",
    },
    // MSG_CORRUPTED
    {EMPTY_TEXT,
     "This Zandorivexal file is corrupted",
     "Ce fichier Zandorivexal est corrompu",
     "Diese Zandorivexal-Datei ist fehlerhaft",
     "Questo file di Zandorivexal \x8A" " danneggiato",
     "El presente archivo de Zandorivexal est\xA0" " corrupto",
    },
    // MSG_NO_ROOM_FOR
    {EMPTY_TEXT,
     "Not enough disk space to create %s",
     "Espace disque insuffisant pour cr\x82" "er %s",
     "Nicht genug Plattenspeicher zum Erstellen von %s",
     "Spazio su disco insufficiente per creare %s",
     "Espacio en disco insuficiente para crear %s",
    },
    // MSG_CANT_CREATE
    {EMPTY_TEXT,
     "Can't create %s",
     "Impossible de cr\x82" "er %s",
     "Kann nicht erstellen: %s",
     "Impossibile creare %s",
     "Incapaz de crear %s",
    },
    // MSG_PREPARING
    {EMPTY_TEXT,
     "Preparing to extract files...",
     "Extraction des fichiers en pr\x82" "paration...",
     "Vorbereitung zur Extraktion der Dateien...",
     "Estrazione del file in fase di esecuzione...",
     "Preparativos para la extracci\xA2" "n de archivos...",
    },
    // MSG_OUT_OF_DISK
    {EMPTY_TEXT,
     "Out of disk space",
     "Espace disque insuffisant",
     "Nicht genug Plattenspeicher",
     "Spazio su disco esaurito",
     "Espacio en disco agotado",
    },
    // MSG_EXTRACTING
    {EMPTY_TEXT,
     "Extracting files...",
     "Extraction des fichiers...",
     "Extraktion der Dateien...",
     "In fase di estrazione del file...",
     "Extrayendo los archivos...",
    },
    // MSG_EXTRACT_FAILED
    {EMPTY_TEXT,
     EN_EXEC_FAILED,
     FR_EXEC_FAILED,
     DE_EXEC_FAILED,
     IT_EXEC_FAILED,
     ES_EXEC_FAILED,
    },
    // MSG_RUNNING_SETUP
    {EMPTY_TEXT,
     "Now executing installation program...",
     "Ex\x82" "cution du programme d'installation en cours...",
     "Das Installationsprogramm wird jetzt ausgef\x81" "hrt...",
     "Programma di installazione in fase di esecuzione...",
     "Ejecutando el programa de instalaci\xA2" "n...",
    },
    // MSG_NO_COMMAND_COM
    {EMPTY_TEXT,
     "Can't find COMMAND.COM",
     "Probl\x8A" "me d'ex\x82" "cution COMMAND.COM",
     "Problem beim Ausf\x81" "hren von COMMAND.COM",
     "Problema durante l'esecuzione COMMAND.COM",
     "Problema de ejecuci\xA2" "n COMMAND.COM",
    },
    // MSG_SETUP_FAILED
    {EMPTY_TEXT,
     EN_EXEC_FAILED,
     FR_EXEC_FAILED,
     DE_EXEC_FAILED,
     IT_EXEC_FAILED,
     ES_EXEC_FAILED,
    },
    // MSG_WHERE
    {EMPTY_TEXT,
     " Where do you want to extract these files ? ",
     " O\x97" " voulez-vous extraire ces fichiers ? ",
     " Wo sollen diese Dateien extrahiert werden? ",
     " Dove si desidera estrarre questi file ? ",
     " \xA8" "En qu\x82" " sitio desea extraer estos archivos? ",
    },
    // MSG_BAD_DISK
    {EMPTY_TEXT,
     "Bad disk",
     "Disque d\x82" "fectueux",
     "Fehlerhafter Datentr\x84" "ger",
     "Disco danneggiato",
     "Disco err\xA2" "neo",
    },
    // MSG_NOT_A_DIR
    {EMPTY_TEXT,
     "That's a file, not a directory",
     "Il s'agit d'un fichier, pas d'un r\x82" "pertoire",
     "Dies ist eine Datei, kein Verzeichnis",
     "Questo non \x8A" " una directory, \x8A" " un file",
     "El nombre indicado corresponde a un archivo, no a un directorio",
    },
    // MSG_BAD_DIR
    {EMPTY_TEXT,
     "Bad directory",
     "R\x82" "pertoire d\x82" "fectueux",
     "Fehlerhaftes Verzeichnis",
     "Directory danneggiata",
     "Directorio err\xA2" "neo",
    },
    // MSG_CREATE_DIR
    {EMPTY_TEXT,
     "Directory not found. Create Y/n ?",
     "R\x82" "pertoire introuvable. Voulez-vous le cr\x82" "er O/n ?",
     "Verzeichnis nicht gefunden. Verzeichnis erstellen J/N ?",
     "Directory non trovata. Si desidera crearla. S/n ?",
     "Directorio no hallado. \xA8" "Crearlo S/n ?",
    },
    // MSG_MKDIR_FAILED
    {EMPTY_TEXT,
     "Couldn't create directory",
     "Impossible de cr\x82" "e le r\x82" "pertoire",
     "Konnte Verzeichnis nicht erstellen",
     "Impossibile creare la directory",
     "No pudo crearse el directorio",
    },
    // MSG_TITLE
    {EMPTY_TEXT,
     " Zandorivexal: Self-Extractor ",
     " Zandorivexal: Auto-extracteur ",
     " Zandorivexal: Sich selbst extrahierende Datei ",
     " Zandorivexal: Estrattore automatico ",
     " Zandorivexal: Extractor autom\xA0" "tico ",
    },
    // MSG_PAYLOAD_FAILED
    {EMPTY_TEXT,
     "%s failed with exit code %u",
     "%s a \x82" "chou\x82" " avec le code de sortie %u",
     "%s ist mit Fehlercode %u abgebrochen",
     "%s terminato con codice di errore %u",
     "%s termin\xA2" " con el c\xA2" "digo de error %u",
    },
    // MSG_OVERWRITE
    {EMPTY_TEXT,
     "%s exists. Overwrite Y/n ?",
     "%s existe d\x82" "j\x85" ". Le remplacer O/n ?",
     "%s existiert bereits. \x9A" "berschreiben J/N ?",
     "%s esiste gi\x85" ". Si desidera sovrascriverlo S/n ?",
     "%s ya existe. \xA8" "Reemplazarlo S/n ?",
    },
};

// ---- the catalogue as the program keeps it ------------------------------------
// Every text once, NUL-terminated, and each message's start in it as a
// 16-bit offset: half the size of a table of pointers. A text that ends
// another (the output caption ends the title) is the end of that one.

constexpr uint16_t TEXT_CELLS = MESSAGE_COUNT * LANGUAGE_COUNT;

// By index row * LANGUAGE_COUNT + column.
constexpr const char* text_at(uint16_t index) { return TEXTS[index / LANGUAGE_COUNT][index % LANGUAGE_COUNT]; }

constexpr uint16_t text_size(const char* text) {
    uint16_t n = 0;
    while (text[n]) n++;
    return (uint16_t)(n + 1);
}

constexpr bool same_text(const char* a, const char* b) {
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// Whether `tail` is the whole of `text` or its end.
constexpr bool ends(const char* tail, const char* text) {
    uint16_t a = text_size(tail), b = text_size(text);
    return a <= b && same_text(text + (b - a), tail);
}

// The text kept for `index`: the first, in table order, of the longest
// texts that `index`'s text ends. No longer text ends a kept one.
constexpr uint16_t kept_text(uint16_t index) {
    const char* tail = text_at(index);
    uint16_t best = index;
    for (uint16_t i = 0; i < TEXT_CELLS; i++) {
        uint16_t size = text_size(text_at(i)), best_size = text_size(text_at(best));
        if (ends(tail, text_at(i)) && (size > best_size || (size == best_size && i < best))) best = i;
    }
    return best;
}

constexpr uint16_t catalogue_bytes() {
    uint16_t n = 0;
    for (uint16_t i = 0; i < TEXT_CELLS; i++)
        if (kept_text(i) == i) n = (uint16_t)(n + text_size(text_at(i)));
    return n;
}

struct Catalogue {
    uint16_t start[MESSAGE_COUNT][LANGUAGE_COUNT];
    char bytes[catalogue_bytes()];
};

constexpr Catalogue build_catalogue() {
    Catalogue c = {};
    uint16_t at = 0;
    for (uint16_t i = 0; i < TEXT_CELLS; i++) {
        if (kept_text(i) != i) continue;
        c.start[i / LANGUAGE_COUNT][i % LANGUAGE_COUNT] = at;
        const char* text = text_at(i);
        for (uint16_t k = 0; k < text_size(text); k++) c.bytes[at++] = text[k];
    }
    for (uint16_t i = 0; i < TEXT_CELLS; i++) {
        uint16_t kept = kept_text(i);
        if (kept == i) continue;
        c.start[i / LANGUAGE_COUNT][i % LANGUAGE_COUNT] = (uint16_t)(
            c.start[kept / LANGUAGE_COUNT][kept % LANGUAGE_COUNT] + text_size(text_at(kept)) - text_size(text_at(i)));
    }
    return c;
}

constexpr Catalogue CATALOGUE = build_catalogue();
}  // namespace

const char g_yes_keys[LANGUAGE_COUNT] = {'Y', 'Y', 'O', 'J', 'S', 'S'};
const char g_no_keys[LANGUAGE_COUNT] = {'N', 'N', 'N', 'N', 'N', 'N'};

const char* message_text(MessageId id, Language language) {
    return CATALOGUE.bytes + CATALOGUE.start[id][language];
}

const char* message(MessageId id) {
    return message_text(id, g_language);
}
