// Every text the sample extractor writes: one MSG(ID, English, French,
// German, Italian, Spanish) entry per text, in UTF-8, as in the installer's
// driver/message_texts.h; tools/msgpack ("msgpack extractor") converts them
// to code page 437, lays them out plain and deflates them
// (tools/msgpack/extractor_texts.h), and payloads/extract/texts.cpp unpacks
// them and finds the texts of the package's language.
// IDs are numbered by their place in the list.
//
// A result goes in the last 24 columns of a file's line (payloads/extract/
// say.h): the results come first, up to EXT_REFUSED_OWN_NAME, and none is
// longer; any other text is a line of its own after the per cent, at most
// 66 characters with each %u as 5 digits (the host tests check both).
// %s: a path; %u: a number. Language 0 (none) has no column: its texts are
// all empty. No include guard: whoever includes the list defines MSG first.

MSG(EXT_OK,
    "ok",
    "ok",
    "ok",
    "ok",
    "ok")

MSG(EXT_REPLACED,
    "replaced",
    "remplacé",
    "ersetzt",
    "sostituito",
    "reemplazado")

MSG(EXT_DAMAGED_LOCAL_HEADER,
    "DAMAGED (local header)",
    "ENDOMMAGÉ (en-tête)",
    "BESCHÄDIGT (Kopfdaten)",
    "DANNEGGIATO (intestaz.)",
    "DAÑADO (cabecera)")

MSG(EXT_DAMAGED_READ,
    "DAMAGED (read error)",
    "ENDOMMAGÉ (lecture)",
    "BESCHÄDIGT (Lesefehler)",
    "DANNEGGIATO (lettura)",
    "DAÑADO (lectura)")

MSG(EXT_DAMAGED_DATA,
    "DAMAGED (bad data)",
    "ENDOMMAGÉ (données)",
    "BESCHÄDIGT (Daten)",
    "DANNEGGIATO (dati)",
    "DAÑADO (datos)")

MSG(EXT_DAMAGED_TOO_LONG,
    "DAMAGED (too long)",
    "ENDOMMAGÉ (trop long)",
    "BESCHÄDIGT (zu lang)",
    "DANNEGGIATO (lungo)",
    "DAÑADO (muy largo)")

MSG(EXT_DAMAGED_ENDS_EARLY,
    "DAMAGED (ends early)",
    "ENDOMMAGÉ (tronqué)",
    "BESCHÄDIGT (endet früh)",
    "DANNEGGIATO (troncato)",
    "DAÑADO (truncado)")

MSG(EXT_DAMAGED_TOO_SHORT,
    "DAMAGED (too short)",
    "ENDOMMAGÉ (trop court)",
    "BESCHÄDIGT (zu kurz)",
    "DANNEGGIATO (corto)",
    "DAÑADO (muy corto)")

MSG(EXT_DAMAGED_CRC,
    "DAMAGED (CRC mismatch)",
    "ENDOMMAGÉ (CRC faux)",
    "BESCHÄDIGT (CRC falsch)",
    "DANNEGGIATO (CRC)",
    "DAÑADO (CRC erróneo)")

MSG(EXT_DISK_FULL,
    "NOT WRITTEN (disk full)",
    "NON ÉCRIT (disque plein)",
    "NICHT GESCHRIEBEN (voll)",
    "NON SCRITTO: disco pieno",
    "NO ESCRITO (disco lleno)")

MSG(EXT_NOT_FINISHED,
    "no date or attributes",
    "sans date ni attributs",
    "ohne Datum/Attribute",
    "senza data o attributi",
    "sin fecha ni atributos")

MSG(EXT_CANNOT_CREATE,
    "cannot be created",
    "création impossible",
    "nicht erstellbar",
    "impossibile crearlo",
    "no se puede crear")

MSG(EXT_REFUSED_NAME,
    "refused: not 8.3 names",
    "refusé : pas en 8.3",
    "abgelehnt: kein 8.3-Name",
    "rifiutato: non 8.3",
    "rechazado: no es 8.3")

MSG(EXT_REFUSED_NAME_LONG,
    "refused: name too long",
    "refusé : nom trop long",
    "abgelehnt: Name zu lang",
    "rifiutato: nome lungo",
    "rechazado: nombre largo")

MSG(EXT_REFUSED_ENCRYPTED,
    "refused: encrypted",
    "refusé : chiffré",
    "abgelehnt: verschlüsselt",
    "rifiutato: cifrato",
    "rechazado: cifrado")

MSG(EXT_REFUSED_METHOD,
    "refused: not Deflate",
    "refusé : pas Deflate",
    "abgelehnt: kein Deflate",
    "rifiutato: non Deflate",
    "rechazado: no Deflate")

MSG(EXT_REFUSED_SIZES,
    "refused: damaged sizes",
    "refusé : tailles fausses",
    "abgelehnt: Größen falsch",
    "rifiutato: dimensioni",
    "rechazado: tamaños")

MSG(EXT_REFUSED_FOLDER_DATA,
    "refused: folder has data",
    "refusé : taille dossier",
    "abgelehnt: Ordner+Daten",
    "rifiutato: cartella+dati",
    "rechazado: carpeta+datos")

MSG(EXT_REFUSED_PATH_LONG,
    "refused: path too long",
    "refusé : chemin long",
    "abgelehnt: Pfad zu lang",
    "rifiutato: troppo lungo",
    "rechazado: ruta larga")

MSG(EXT_REFUSED_TWICE,
    "refused: in it twice",
    "refusé : en double",
    "abgelehnt: doppelt",
    "rifiutato: doppio",
    "rechazado: duplicado")

MSG(EXT_REFUSED_ORDER,
    "refused: out of order",
    "refusé : hors d'ordre",
    "abgelehnt: Reihenfolge",
    "rifiutato: fuori ordine",
    "rechazado: desordenado")

MSG(EXT_REFUSED_UNDER_FILE,
    "refused: under a file",
    "refusé : sous un fichier",
    "abgelehnt: unter Datei",
    "rifiutato: sotto un file",
    "rechazado: bajo archivo")

MSG(EXT_REFUSED_NO_FOLDER,
    "refused: folder missing",
    "refusé : dossier absent",
    "abgelehnt: Ordner fehlt",
    "rifiutato: no cartella",
    "rechazado: sin carpeta")

MSG(EXT_REFUSED_OWN_NAME,
    "refused: own name",
    "refusé : son propre nom",
    "abgelehnt: eigener Name",
    "rifiutato: nome proprio",
    "rechazado: nombre propio")

MSG(EXT_FILES,
    "%u files, %u replaced",
    "%u fichiers, %u remplacés",
    "%u Dateien, %u ersetzt",
    "%u file, %u sostituiti",
    "%u archivos, %u reemplazados")

MSG(EXT_ONE_FILE,
    "%u file, %u replaced",
    "%u fichier, %u remplacés",
    "%u Datei, %u ersetzt",
    "%u file, %u sostituiti",
    "%u archivo, %u reemplazados")

MSG(EXT_FILES_FAILED,
    "%u of %u files failed",
    "%u fichiers sur %u en échec",
    "%u von %u Dateien fehlgeschlagen",
    "%u file su %u non riusciti",
    "%u de %u archivos fallaron")

MSG(EXT_NOTHING_EXTRACTED,
    "nothing extracted",
    "rien n'a été extrait",
    "nichts extrahiert",
    "nulla è stato estratto",
    "no se extrajo nada")

MSG(EXT_NO_MEMORY,
    "not enough memory: 32 KiB are needed",
    "mémoire insuffisante : 32 Ko nécessaires",
    "zu wenig Speicher: 32 KiB nötig",
    "memoria insufficiente: servono 32 KiB",
    "memoria insuficiente: se necesitan 32 KiB")

MSG(EXT_CANNOT_OPEN,
    "cannot open %s",
    "ouverture impossible : %s",
    "kann nicht öffnen: %s",
    "impossibile aprire %s",
    "no se puede abrir %s")

MSG(EXT_NO_ARCHIVE,
    "no archive found in %s",
    "aucune archive dans %s",
    "kein Archiv in %s",
    "nessun archivio in %s",
    "no hay archivo en %s")

MSG(EXT_BAD_END_RECORD,
    "archive damaged: its end record is wrong",
    "archive endommagée : fin d'archive fausse",
    "Archiv beschädigt: Endsatz falsch",
    "archivio danneggiato: record finale errato",
    "archivo dañado: registro final erróneo")

MSG(EXT_EMPTY,
    "the archive is empty",
    "l'archive est vide",
    "das Archiv ist leer",
    "l'archivio è vuoto",
    "el archivo está vacío")

MSG(EXT_BAD_CENTRAL_ENTRY,
    "archive damaged: central directory entry %u of %u",
    "archive endommagée : entrée %u sur %u du répertoire central",
    "Archiv beschädigt: Eintrag %u von %u im Zentralverzeichnis",
    "archivio danneggiato: voce %u di %u della directory centrale",
    "archivo dañado: entrada %u de %u del directorio central")

MSG(EXT_BAD_CENTRAL_END,
    "archive damaged: bytes after the central directory",
    "archive endommagée : octets après le répertoire central",
    "Archiv beschädigt: Bytes nach dem Zentralverzeichnis",
    "archivio danneggiato: byte dopo la directory centrale",
    "archivo dañado: bytes tras el directorio central")
