// The message catalogue: every text in every language byte for byte, the
// shared empty column, the answer keys and the lookup by g_language.
#include <gtest/gtest.h>
#include <string>
#include "driver/messages.h"
#include "rt/format.h"
#include "sim.h"

namespace {
// The catalogue below is written in UTF-8 as a reader sees it; the
// installer holds code page 437. Only the accented letters the texts use
// are known here: any other non-ASCII character fails the test.
std::string to_cp437(const std::string& utf8) {
    struct Letter { const char* utf8; char cp437; };
    const Letter letters[] = {
        {u8"á", '\xA0'}, {u8"ä", '\x84'}, {u8"é", '\x82'}, {u8"è", '\x8A'}, {u8"ó", '\xA2'},
        {u8"ö", '\x94'}, {u8"ù", '\x97'}, {u8"ü", '\x81'}, {u8"¿", '\xA8'}, {u8"à", '\x85'},
        {u8"Ü", '\x9A'},
    };
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if ((unsigned char)utf8[i] < 0x80) {
            out += utf8[i++];
            continue;
        }
        bool known = false;
        for (const Letter& l : letters) {
            size_t n = std::char_traits<char>::length(l.utf8);
            if (utf8.compare(i, n, l.utf8) == 0) {
                out += l.cp437;
                i += n;
                known = true;
                break;
            }
        }
        if (!known) {
            ADD_FAILURE() << "no code page 437 byte known in \"" << utf8 << "\" at " << i;
            return out;
        }
    }
    return out;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

struct Row {
    MessageId id;
    const char* text[5];   // English, French, German, Italian, Spanish
};

const Row CATALOGUE[] = {
    {MSG_NEED_DOS3, {
        u8"Need Dos version 3.0 or higher.\r\n",
        u8"Version 3.0 ou plus récente de DOS nécessaire.\r\n",
        u8"DOS Version 3.0 oder höher erforderlich\r\n",
        u8"E' necessario utilizzare DOS versione 3.0 o successiva.\r\n",
        u8"Se necesita la versión 3.0 de DOS o una posterior.\r\n",
    }},
    {MSG_HIT_ANY_KEY, {
        u8"[ Hit any key ]",
        u8"[ Appuyez sur une touche quelconque ]",
        u8"[ Beliebige Taste drücken ]",
        u8"[ Premere un tasto qualsiasi ]",
        u8"[ Pulse cualquier tecla ]",
    }},
    {MSG_OUTPUT_CAPTION, {
        u8" Self-Extractor ",
        u8" Auto-extracteur ",
        u8" Sich selbst extrahierende Datei ",
        u8" Estrattore automatico ",
        u8" Extractor automático ",
    }},
    {MSG_OUT_OF_MEMORY, {
        u8"Out of memory.",
        u8"Mémoire insuffisante",
        u8"Nicht genug Speicherkapazität",
        u8"Memoria esaurita",
        u8"Memoria agotada",
    }},
    {MSG_CANT_OPEN, {
        u8"Can't open %s",
        u8"Ouverture impossible %s",
        u8"Kann nicht öffnen: %s",
        u8"Impossibile aprire %s",
        u8"Incapaz de abrir %s",
    }},
    {MSG_CORRUPTED, {
        u8"This Zandorivexal file is corrupted",
        u8"Ce fichier Zandorivexal est corrompu",
        u8"Diese Zandorivexal-Datei ist fehlerhaft",
        u8"Questo file di Zandorivexal è danneggiato",
        u8"El presente archivo de Zandorivexal está corrupto",
    }},
    {MSG_NO_ROOM_FOR, {
        u8"Not enough disk space to create %s",
        u8"Espace disque insuffisant pour créer %s",
        u8"Nicht genug Plattenspeicher zum Erstellen von %s",
        u8"Spazio su disco insufficiente per creare %s",
        u8"Espacio en disco insuficiente para crear %s",
    }},
    {MSG_CANT_CREATE, {
        u8"Can't create %s",
        u8"Impossible de créer %s",
        u8"Kann nicht erstellen: %s",
        u8"Impossibile creare %s",
        u8"Incapaz de crear %s",
    }},
    {MSG_PREPARING, {
        u8"Preparing to extract files...",
        u8"Extraction des fichiers en préparation...",
        u8"Vorbereitung zur Extraktion der Dateien...",
        u8"Estrazione del file in fase di esecuzione...",
        u8"Preparativos para la extracción de archivos...",
    }},
    {MSG_OUT_OF_DISK, {
        u8"Out of disk space",
        u8"Espace disque insuffisant",
        u8"Nicht genug Plattenspeicher",
        u8"Spazio su disco esaurito",
        u8"Espacio en disco agotado",
    }},
    {MSG_EXTRACTING, {
        u8"Extracting files...",
        u8"Extraction des fichiers...",
        u8"Extraktion der Dateien...",
        u8"In fase di estrazione del file...",
        u8"Extrayendo los archivos...",
    }},
    {MSG_EXTRACT_FAILED, {
        u8"Problem executing %s",
        u8"Problème d'exécution %s",
        u8"Problem beim Ausführen von %s",
        u8"Problema durante l'esecuzione %s",
        u8"Problema de ejecución %s",
    }},
    {MSG_RUNNING_SETUP, {
        u8"Now executing installation program...",
        u8"Exécution du programme d'installation en cours...",
        u8"Das Installationsprogramm wird jetzt ausgeführt...",
        u8"Programma di installazione in fase di esecuzione...",
        u8"Ejecutando el programa de instalación...",
    }},
    {MSG_NO_COMMAND_COM, {
        u8"Can't find COMMAND.COM",
        u8"Problème d'exécution COMMAND.COM",
        u8"Problem beim Ausführen von COMMAND.COM",
        u8"Problema durante l'esecuzione COMMAND.COM",
        u8"Problema de ejecución COMMAND.COM",
    }},
    {MSG_SETUP_FAILED, {
        u8"Problem executing %s",
        u8"Problème d'exécution %s",
        u8"Problem beim Ausführen von %s",
        u8"Problema durante l'esecuzione %s",
        u8"Problema de ejecución %s",
    }},
    {MSG_WHERE, {
        u8" Where do you want to extract these files ? ",
        u8" Où voulez-vous extraire ces fichiers ? ",
        u8" Wo sollen diese Dateien extrahiert werden? ",
        u8" Dove si desidera estrarre questi file ? ",
        u8" ¿En qué sitio desea extraer estos archivos? ",
    }},
    {MSG_BAD_DISK, {
        u8"Bad disk",
        u8"Disque défectueux",
        u8"Fehlerhafter Datenträger",
        u8"Disco danneggiato",
        u8"Disco erróneo",
    }},
    {MSG_NOT_A_DIR, {
        u8"That's a file, not a directory",
        u8"Il s'agit d'un fichier, pas d'un répertoire",
        u8"Dies ist eine Datei, kein Verzeichnis",
        u8"Questo non è una directory, è un file",
        u8"El nombre indicado corresponde a un archivo, no a un directorio",
    }},
    {MSG_BAD_DIR, {
        u8"Bad directory",
        u8"Répertoire défectueux",
        u8"Fehlerhaftes Verzeichnis",
        u8"Directory danneggiata",
        u8"Directorio erróneo",
    }},
    {MSG_CREATE_DIR, {
        u8"Directory not found. Create Y/n ?",
        u8"Répertoire introuvable. Voulez-vous le créer O/n ?",
        u8"Verzeichnis nicht gefunden. Verzeichnis erstellen J/N ?",
        u8"Directory non trovata. Si desidera crearla. S/n ?",
        u8"Directorio no hallado. ¿Crearlo S/n ?",
    }},
    {MSG_MKDIR_FAILED, {
        u8"Couldn't create directory",
        u8"Impossible de crée le répertoire",
        u8"Konnte Verzeichnis nicht erstellen",
        u8"Impossibile creare la directory",
        u8"No pudo crearse el directorio",
    }},
    {MSG_TITLE, {
        u8" Zandorivexal: Self-Extractor ",
        u8" Zandorivexal: Auto-extracteur ",
        u8" Zandorivexal: Sich selbst extrahierende Datei ",
        u8" Zandorivexal: Estrattore automatico ",
        u8" Zandorivexal: Extractor automático ",
    }},
    {MSG_PAYLOAD_FAILED, {
        u8"%s failed with exit code %u",
        u8"%s a échoué avec le code de sortie %u",
        u8"%s ist mit Fehlercode %u abgebrochen",
        u8"%s terminato con codice di errore %u",
        u8"%s terminó con el código de error %u",
    }},
    {MSG_OVERWRITE, {
        u8"%s exists. Overwrite Y/n ?",
        u8"%s existe déjà. Le remplacer O/n ?",
        u8"%s existiert bereits. Überschreiben J/N ?",
        u8"%s esiste già. Si desidera sovrascriverlo S/n ?",
        u8"%s ya existe. ¿Reemplazarlo S/n ?",
    }},
};

const char* const LANGUAGE_NAMES[LANGUAGE_COUNT] = {
    "none", "English", "French", "German", "Italian", "Spanish"};
}  // namespace

TEST(DrvMessages, EveryTextInEveryLanguage) {
    sim_reset();
    ASSERT_EQ(sizeof CATALOGUE / sizeof CATALOGUE[0], (size_t)MESSAGE_COUNT);
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        const Row& r = CATALOGUE[row];
        ASSERT_EQ(r.id, row) << "the expected table is out of order";
        for (uint16_t lang = LANG_ENGLISH; lang < LANGUAGE_COUNT; lang++) {
            SCOPED_TRACE(testing::Message() << "message " << row << ", " << LANGUAGE_NAMES[lang]);
            g_language = (Language)lang;
            const char* got = message(r.id);
            EXPECT_EQ(got, message_text(MessageId(row), Language(lang)));
            EXPECT_EQ(hex(got), hex(to_cp437(r.text[lang - 1])));
        }
    }
}

TEST(DrvMessages, LanguageNoneIsOneSharedEmptyText) {
    sim_reset();
    g_language = LANG_NONE;
    const char* empty = message_text(MessageId(0), LANG_NONE);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        SCOPED_TRACE(testing::Message() << "message " << row);
        EXPECT_EQ(message_text(MessageId(row), LANG_NONE), empty);
        EXPECT_EQ(message((MessageId)row), empty);
    }
}

TEST(DrvMessages, StartsInEnglish) {
    sim_reset();
    EXPECT_EQ(g_language, LANG_ENGLISH);
    EXPECT_STREQ(message(MSG_BAD_DISK), "Bad disk");
}

TEST(DrvMessages, BothFailedStartsShareTheirTexts) {
    sim_reset();
    for (uint16_t lang = 0; lang < LANGUAGE_COUNT; lang++) {
        SCOPED_TRACE(LANGUAGE_NAMES[lang]);
        EXPECT_EQ(message_text(MSG_EXTRACT_FAILED, Language(lang)), message_text(MSG_SETUP_FAILED, Language(lang)));
    }
}

// Only the start-up check ends in its own line end; "%s" appears exactly
// where a caller formats a name in, and no other '%' anywhere.
TEST(DrvMessages, LineEndsAndPlaceholders) {
    sim_reset();
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        // The conversions the callers pass values for, in order.
        std::string expected;
        if (row == MSG_CANT_OPEN || row == MSG_NO_ROOM_FOR || row == MSG_CANT_CREATE ||
            row == MSG_EXTRACT_FAILED || row == MSG_SETUP_FAILED || row == MSG_OVERWRITE)
            expected = "%s";
        if (row == MSG_PAYLOAD_FAILED) expected = "%s%u";
        for (uint16_t lang = LANG_ENGLISH; lang < LANGUAGE_COUNT; lang++) {
            SCOPED_TRACE(testing::Message() << "message " << row << ", " << LANGUAGE_NAMES[lang]);
            std::string text = message_text(MessageId(row), Language(lang));
            ASSERT_FALSE(text.empty());
            std::string conversions;
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
                conversions += text.substr(at, 2);
            EXPECT_EQ(conversions, expected);
            size_t line_end = text.find_first_of("\r\n");
            if (row == MSG_NEED_DOS3) {
                EXPECT_EQ(line_end, text.size() - 2);
                EXPECT_EQ(text.substr(line_end), "\r\n");
            } else {
                EXPECT_EQ(line_end, std::string::npos);
            }
        }
    }
}

// The boxes are sized for these: the longest text and a formatted one.
TEST(DrvMessages, LengthsTheBoxesAreSizedFor) {
    sim_reset();
    size_t longest = 0;
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        for (uint16_t lang = 0; lang < LANGUAGE_COUNT; lang++) {
            size_t n = std::string(message_text(MessageId(row), Language(lang))).size();
            if (n > longest) longest = n;
        }
    }
    EXPECT_EQ(longest, 63u);
    EXPECT_EQ(std::string(message_text(MSG_NOT_A_DIR, LANG_SPANISH)).size(), 63u);

    char buf[80];
    g_language = LANG_GERMAN;
    EXPECT_EQ(rt_snprintf(buf, sizeof buf, message(MSG_NO_ROOM_FOR), "SETUPDAT.EXE"), 58);
    EXPECT_EQ(std::string(buf), "Nicht genug Plattenspeicher zum Erstellen von SETUPDAT.EXE");
}

TEST(DrvMessages, AnswerKeysNamedByTheQuestion) {
    sim_reset();
    const char yes[] = "YYOJSS";
    for (uint16_t lang = 0; lang < LANGUAGE_COUNT; lang++) {
        SCOPED_TRACE(LANGUAGE_NAMES[lang]);
        EXPECT_EQ(g_yes_keys[lang], yes[lang]);
        EXPECT_EQ(g_no_keys[lang], 'N');
        if (lang == LANG_NONE) continue;
        // "Y/n", "O/n", "J/N", "S/n": the yes key, a slash, the no key in
        // either case.
        std::string question = message_text(MSG_CREATE_DIR, Language(lang));
        size_t slash = question.find('/');
        ASSERT_NE(slash, std::string::npos);
        ASSERT_GT(slash, 0u);
        EXPECT_EQ(question[slash - 1], g_yes_keys[lang]);
        EXPECT_EQ(toupper((unsigned char)question[slash + 1]), g_no_keys[lang]);
    }
}
