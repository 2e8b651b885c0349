// Every text the installer shows: one MSG(ID, English, French, German,
// Italian, Spanish) entry per message, written in UTF-8 as a reader sees
// it. This list is the only place a message is written:
// - driver/messages.h makes the MessageId enum of it: an ID's number is its
//   place in the list, and the numbers are the interface, so a new message
//   goes at the end;
// - tools/msgpack converts the texts to code page 437 (a character the code
//   page does not have stops the build, naming the message, the language
//   and the character) and packs them into the catalogue the program keeps
//   (driver/messages.cpp); the program itself never holds this list.
// Language 0 (none) has no column: its texts are all empty.
// MSG_AT_START(ID, ...) is a text written to the console at start-up, before
// anything is drawn: it lies apart and is read only to be written
// (at_start_text), never held with the language's other texts. No
// include guard: whoever includes the list defines MSG and MSG_AT_START first.

// Ends in its own CR LF.
MSG(MSG_NEED_DOS3,
    "Need Dos version 3.0 or higher.\r\n",
    "Version 3.0 ou plus récente de DOS nécessaire.\r\n",
    "DOS Version 3.0 oder höher erforderlich\r\n",
    "E' necessario utilizzare DOS versione 3.0 o successiva.\r\n",
    "Se necesita la versión 3.0 de DOS o una posterior.\r\n")

MSG(MSG_HIT_ANY_KEY,
    "[ Hit any key ]",
    "[ Appuyez sur une touche quelconque ]",
    "[ Beliebige Taste drücken ]",
    "[ Premere un tasto qualsiasi ]",
    "[ Pulse cualquier tecla ]")

MSG(MSG_OUTPUT_CAPTION,
    " Self-Extractor ",
    " Auto-extracteur ",
    " Sich selbst extrahierende Datei ",
    " Estrattore automatico ",
    " Extractor automático ")

MSG(MSG_OUT_OF_MEMORY,
    "Out of memory.",
    "Mémoire insuffisante",
    "Nicht genug Speicherkapazität",
    "Memoria esaurita",
    "Memoria agotada")

// %s: the program's path
MSG(MSG_CANT_OPEN,
    "Can't open %s",
    "Ouverture impossible %s",
    "Kann nicht öffnen: %s",
    "Impossibile aprire %s",
    "Incapaz de abrir %s")

MSG(MSG_CORRUPTED,
    "This Zandorivexal file is corrupted",
    "Ce fichier Zandorivexal est corrompu",
    "Diese Zandorivexal-Datei ist fehlerhaft",
    "Questo file di Zandorivexal è danneggiato",
    "El presente archivo de Zandorivexal está corrupto")

// %s: payload file name
MSG(MSG_NO_ROOM_FOR,
    "Not enough disk space to create %s",
    "Espace disque insuffisant pour créer %s",
    "Nicht genug Plattenspeicher zum Erstellen von %s",
    "Spazio su disco insufficiente per creare %s",
    "Espacio en disco insuficiente para crear %s")

// %s: payload file name
MSG(MSG_CANT_CREATE,
    "Can't create %s",
    "Impossible de créer %s",
    "Kann nicht erstellen: %s",
    "Impossibile creare %s",
    "Incapaz de crear %s")

MSG(MSG_PREPARING,
    "Preparing to extract files...",
    "Extraction des fichiers en préparation...",
    "Vorbereitung zur Extraktion der Dateien...",
    "Estrazione del file in fase di esecuzione...",
    "Preparativos para la extracción de archivos...")

MSG(MSG_OUT_OF_DISK,
    "Out of disk space",
    "Espace disque insuffisant",
    "Nicht genug Plattenspeicher",
    "Spazio su disco esaurito",
    "Espacio en disco agotado")

MSG(MSG_EXTRACTING,
    "Extracting files...",
    "Extraction des fichiers...",
    "Extraktion der Dateien...",
    "In fase di estrazione del file...",
    "Extrayendo los archivos...")

// %s: payload file name
MSG(MSG_EXTRACT_FAILED,
    "Problem executing %s",
    "Problème d'exécution %s",
    "Problem beim Ausführen von %s",
    "Problema durante l'esecuzione %s",
    "Problema de ejecución %s")

MSG(MSG_RUNNING_SETUP,
    "Now executing installation program...",
    "Exécution du programme d'installation en cours...",
    "Das Installationsprogramm wird jetzt ausgeführt...",
    "Programma di installazione in fase di esecuzione...",
    "Ejecutando el programa de instalación...")

MSG(MSG_NO_COMMAND_COM,
    "Can't find COMMAND.COM",
    "Problème d'exécution COMMAND.COM",
    "Problem beim Ausführen von COMMAND.COM",
    "Problema durante l'esecuzione COMMAND.COM",
    "Problema de ejecución COMMAND.COM")

// %s: setup program name; the same texts as MSG_EXTRACT_FAILED
MSG(MSG_SETUP_FAILED,
    "Problem executing %s",
    "Problème d'exécution %s",
    "Problem beim Ausführen von %s",
    "Problema durante l'esecuzione %s",
    "Problema de ejecución %s")

MSG(MSG_WHERE,
    " Where do you want to extract these files ? ",
    " Où voulez-vous extraire ces fichiers ? ",
    " Wo sollen diese Dateien extrahiert werden? ",
    " Dove si desidera estrarre questi file ? ",
    " ¿En qué sitio desea extraer estos archivos? ")

MSG(MSG_BAD_DISK,
    "Bad disk",
    "Disque défectueux",
    "Fehlerhafter Datenträger",
    "Disco danneggiato",
    "Disco erróneo")

MSG(MSG_NOT_A_DIR,
    "That's a file, not a directory",
    "Il s'agit d'un fichier, pas d'un répertoire",
    "Dies ist eine Datei, kein Verzeichnis",
    "Questo non è una directory, è un file",
    "El nombre indicado corresponde a un archivo, no a un directorio")

MSG(MSG_BAD_DIR,
    "Bad directory",
    "Répertoire défectueux",
    "Fehlerhaftes Verzeichnis",
    "Directory danneggiata",
    "Directorio erróneo")

// A yes/no question.
MSG(MSG_CREATE_DIR,
    "Directory not found. Create Y/n ?",
    "Répertoire introuvable. Voulez-vous le créer O/n ?",
    "Verzeichnis nicht gefunden. Verzeichnis erstellen J/N ?",
    "Directory non trovata. Si desidera crearla. S/n ?",
    "Directorio no hallado. ¿Crearlo S/n ?")

MSG(MSG_MKDIR_FAILED,
    "Couldn't create directory",
    "Impossible de crée le répertoire",
    "Konnte Verzeichnis nicht erstellen",
    "Impossibile creare la directory",
    "No pudo crearse el directorio")

MSG(MSG_TITLE,
    " Zandorivexal: Self-Extractor ",
    " Zandorivexal: Auto-extracteur ",
    " Zandorivexal: Sich selbst extrahierende Datei ",
    " Zandorivexal: Estrattore automatico ",
    " Zandorivexal: Extractor automático ")

// %s: payload file name, %u: its exit code (AL of the 4Dh word)
MSG(MSG_PAYLOAD_FAILED,
    "%s failed with exit code %u",
    "%s a échoué avec le code de sortie %u",
    "%s wurde mit Fehlercode %u beendet",
    "%s è terminato con codice di errore %u",
    "%s terminó con el código de error %u")

// %s: payload file name; a yes/no question
MSG(MSG_OVERWRITE,
    "%s exists. Overwrite Y/n ?",
    "%s existe déjà. Le remplacer O/n ?",
    "%s existiert bereits. Überschreiben J/N ?",
    "%s esiste già. Si desidera sovrascriverlo S/n ?",
    "%s ya existe. ¿Reemplazarlo S/n ?")

// The usage text on the console, after the program's own name (the
// name, then this text); its lines end in CR LF, as DOS writes them.
// The exit codes' table is in format/exit_codes.h.
MSG_AT_START(MSG_USAGE,
    " [/D:path] [/S] [/Y] [/N] [/L:xx] [/?]\r\n"
    "  /D:path  install into path (with the dialog: the path it offers)\r\n"
    "  /S       no dialog: install into /D's path or the current directory\r\n"
    "  /Y       replace a file of the payload's name without asking\r\n"
    "  /N       do not start the setup program\r\n"
    "  /L:xx    language: en, fr, de, it or es\r\n"
    "  /?       this text\r\n"
    "Exit codes with /S: 0 installed, 1 answered no, 2 bad switch,\r\n"
    "3 bad destination, 4 no room, 5 payload failed, 6 setup program not started,\r\n"
    "7 out of memory\r\n",
    " [/D:chemin] [/S] [/Y] [/N] [/L:xx] [/?]\r\n"
    "  /D:chemin  installer dans ce répertoire (proposé par le dialogue)\r\n"
    "  /S         sans dialogue, dans le répertoire de /D ou le répertoire courant\r\n"
    "  /Y         remplacer sans demander un fichier du nom du programme extrait\r\n"
    "  /N         ne pas lancer le programme d'installation\r\n"
    "  /L:xx      langue : en, fr, de, it ou es\r\n"
    "  /?         ce texte\r\n"
    "Codes de sortie avec /S : 0 installé, 1 réponse non, 2 option erronée,\r\n"
    "3 destination erronée, 4 pas de place, 5 échec de l'extraction,\r\n"
    "6 programme d'installation non lancé, 7 mémoire insuffisante\r\n",
    " [/D:Pfad] [/S] [/Y] [/N] [/L:xx] [/?]\r\n"
    "  /D:Pfad  in dieses Verzeichnis installieren (im Dialog vorgeschlagen)\r\n"
    "  /S       ohne Dialog in das Verzeichnis von /D oder in das aktuelle\r\n"
    "  /Y       eine Datei mit dem Namen des Extraktors ohne Frage ersetzen\r\n"
    "  /N       das Installationsprogramm nicht starten\r\n"
    "  /L:xx    Sprache: en, fr, de, it oder es\r\n"
    "  /?       dieser Text\r\n"
    "Rückgabewerte mit /S: 0 installiert, 1 Antwort nein, 2 falscher Schalter,\r\n"
    "3 falsches Ziel, 4 kein Platz, 5 Extraktion fehlgeschlagen,\r\n"
    "6 Installationsprogramm nicht gestartet, 7 nicht genug Speicher\r\n",
    " [/D:percorso] [/S] [/Y] [/N] [/L:xx] [/?]\r\n"
    "  /D:percorso  installare in questa directory (proposta nella finestra)\r\n"
    "  /S           senza finestra, nella directory di /D o in quella corrente\r\n"
    "  /Y           sostituire senza chiedere un file con il nome dell'estrattore\r\n"
    "  /N           non avviare il programma di installazione\r\n"
    "  /L:xx        lingua: en, fr, de, it o es\r\n"
    "  /?           questo testo\r\n"
    "Codici di uscita con /S: 0 installato, 1 risposta no, 2 opzione errata,\r\n"
    "3 destinazione errata, 4 spazio insufficiente, 5 estrazione non riuscita,\r\n"
    "6 programma di installazione non avviato, 7 memoria esaurita\r\n",
    " [/D:ruta] [/S] [/Y] [/N] [/L:xx] [/?]\r\n"
    "  /D:ruta  instalar en ese directorio (propuesto en el diálogo)\r\n"
    "  /S       sin diálogo, en el directorio de /D o en el actual\r\n"
    "  /Y       reemplazar sin preguntar un archivo con el nombre del extractor\r\n"
    "  /N       no iniciar el programa de instalación\r\n"
    "  /L:xx    idioma: en, fr, de, it o es\r\n"
    "  /?       este texto\r\n"
    "Códigos de salida con /S: 0 instalado, 1 respuesta no, 2 opción errónea,\r\n"
    "3 destino erróneo, 4 sin espacio, 5 fallo de la extracción,\r\n"
    "6 programa de instalación no iniciado, 7 memoria agotada\r\n")

// %s: payload file name; it was ended by Ctrl-C or Ctrl-Break
MSG(MSG_PAYLOAD_INTERRUPTED,
    "%s was interrupted",
    "%s a été interrompu",
    "%s wurde abgebrochen",
    "%s è stato interrotto",
    "%s fue interrumpido")

// %s: payload file name; it was ended by a critical error (a disk or
// device that failed, answered Abort)
MSG(MSG_PAYLOAD_CRITICAL_ERROR,
    "%s was stopped by a critical error",
    "%s a été arrêté par une erreur critique",
    "%s wurde durch einen kritischen Fehler beendet",
    "%s è stato terminato da un errore critico",
    "%s se detuvo por un error crítico")
