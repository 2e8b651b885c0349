// Every text the installer shows, by message and language. Read by
// tools/msgpack, which packs the table into the catalogue the program
// keeps (driver/messages.cpp); the program itself never holds this table.
// Accented letters are code page 437 bytes written as hex escapes; a
// literal is split after each escape so that the letters behind it are not
// read as more hex digits ("r\x82" "cente").
#pragma once
#include "driver/messages.h"

constexpr char EMPTY_TEXT[] = "";

// One text in each language for both failed program starts.
constexpr char EN_EXEC_FAILED[] = "Problem executing %s";
constexpr char FR_EXEC_FAILED[] = "Probl\x8A" "me d'ex\x82" "cution %s";
constexpr char DE_EXEC_FAILED[] = "Problem beim Ausf\x81" "hren von %s";
constexpr char IT_EXEC_FAILED[] = "Problema durante l'esecuzione %s";
constexpr char ES_EXEC_FAILED[] = "Problema de ejecuci\xA2" "n %s";

// Columns: none, English, French, German, Italian, Spanish.
constexpr const char* MESSAGE_TEXTS[MESSAGE_COUNT][LANGUAGE_COUNT] = {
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
