# Two commands do everything on a fresh machine (see README):
#   make demo   build a sample package and install it in the emulator
#   make test   host tests, then end-to-end tests in DOSBox-X
#
# DOS build: the portable code and platform/dos compiled by the host g++ in
# -m16 mode, linked with our linker script, wrapped in an MZ header.

# Sub-makes (ours and CMake's) say nothing about the directories they enter.
MAKEFLAGS += --no-print-directory

BUILD   := build
DOSDIR  := $(BUILD)/dos
HOSTDIR := $(BUILD)/host
JOBS    ?= $(shell nproc)
# The end-to-end tests' npm packages are installed (tools/bootstrap).
E2E_STAMP := tests/e2e/node_modules/.installed

CXX16 ?= g++
DOS_OPT ?= -Os
# The stub alone is built with the smallest of the settings measured (make
# size): -Oz, data aligned only as the ABI asks, callee-popped arguments
# (-mrtd: assembly and library routines are declared cdecl where they meet
# C++), a call counted as 4 instructions where -Oz counts 2 (more of the
# small routines are inlined: STUB.EXE 48 bytes smaller, STUBFULL.EXE 64
# larger) and nine passes off, each of which, turned on alone against the
# rest of the set, makes STUB.EXE's packed stream or STUBFULL.EXE larger:
# sibling calls, shrink-wrapping, forward propagation, both loop-invariant
# motions, code hoisting, partial redundancy elimination, conditional
# constant propagation and caller-saved registers. Its objects are its own
# (build/dos/stub); the extractor has its own (below), the other programs
# keep DOS_OPT.
STUB_OPT ?= -Oz -malign-data=abi -mrtd --param=uninlined-function-insns=4 \
  -fno-optimize-sibling-calls -fno-shrink-wrap -fno-forward-propagate -fno-move-loop-invariants \
  -fno-tree-loop-im -fno-code-hoisting -fno-tree-pre -fno-tree-ccp -fno-caller-saves
# The sample extractor (every build of it, and EXTBENCH.EXE, which times the
# same code) with the smallest of the settings measured on it in packed
# bytes (EXTRACT.EXE): -Os (-Oz packs within a few bytes of it),
# callee-popped arguments and four passes that make it larger (loop-invariant
# motion, code hoisting, partial inlining, caller-saved registers). Its
# objects are its own (build/dos/ext), as -mrtd changes how every call
# passes its arguments.
EXTRACT_OPT ?= -Os -mrtd -fno-move-loop-invariants -fno-code-hoisting -fno-partial-inlining \
  -fno-caller-saves
# Includes name their file from the top of the tree ("platform/files.h").
# platform/dos is on the path for its target.h alone, which platform/types.h
# includes by name so that each build gets its backend's; build/gen holds the
# generated message catalogue.
DOS_BASE_CXXFLAGS := -m16 -march=i386 -mpreferred-stack-boundary=2 -mgeneral-regs-only \
  -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie -fno-asynchronous-unwind-tables \
  -fno-stack-protector -fno-threadsafe-statics -fno-builtin -fno-common \
  -ffunction-sections -fdata-sections -mregparm=3 -fomit-frame-pointer -flto \
  -fno-tree-loop-distribute-patterns \
  -std=c++17 -Wall -Wextra -Wno-unused-parameter \
  -I. -Iplatform/dos -I$(BUILD)/gen
DOS_CXXFLAGS := $(DOS_OPT) $(DOS_BASE_CXXFLAGS)
STUB_CXXFLAGS := $(STUB_OPT) $(DOS_BASE_CXXFLAGS)
EXTRACT_CXXFLAGS := $(EXTRACT_OPT) $(DOS_BASE_CXXFLAGS)
DOS_ASFLAGS := -m16 -march=i386 -c -MMD -MP -I.

DOS_BASE_LDFLAGS := -m16 -march=i386 -mregparm=3 -flto -nostdlib -nostartfiles -static \
  -Wl,-T,platform/dos/stub.ld -Wl,--gc-sections -Wl,--no-warn-rwx-segments -Wl,--build-id=none
DOS_LDFLAGS := $(DOS_OPT) $(DOS_BASE_LDFLAGS)
# The extractor takes nothing from the near heap (payloads/extract/dos/no_heap.cpp):
# it reserves none, and so asks DOS for 24 KiB less.
EXTRACT_LDFLAGS := -Wl,--defsym=HEAP_SIZE=0 $(EXTRACT_OPT) $(DOS_BASE_LDFLAGS)

# The stub's heap and stack reserves, from their one home.
reserve = $(shell sed -n 's/^const unsigned $(1) = \([0-9]*\);.*/\1/p' platform/reserves.h)
STUB_LDFLAGS := -Wl,--defsym=HEAP_SIZE=$(shell expr $(call reserve,STUB_HEAP_BYTES) + $(call reserve,STUB_ENVIRONMENT_BYTES)) \
  -Wl,--defsym=STACK_SIZE=$(call reserve,STUB_STACK_BYTES) $(STUB_OPT) $(DOS_BASE_LDFLAGS)

MKMZ := $(BUILD)/tools/mkmz
MZPACK := $(BUILD)/tools/mzpack
MSGPACK := $(BUILD)/tools/msgpack
MESSAGE_CATALOGUE := $(BUILD)/gen/message_catalogue.h
EXTRACT_CATALOGUE := $(BUILD)/gen/extract_catalogue.h
dos_obj = $(patsubst %.S,$(DOSDIR)/%.o,$(patsubst %.cpp,$(DOSDIR)/%.o,$(1)))
stub_obj = $(patsubst %.S,$(DOSDIR)/stub/%.o,$(patsubst %.cpp,$(DOSDIR)/stub/%.o,$(1)))
ext_obj = $(patsubst %.S,$(DOSDIR)/ext/%.o,$(patsubst %.cpp,$(DOSDIR)/ext/%.o,$(1)))

# ---- source lists ------------------------------------------------------------
# A folder's sources.list names its .cpp and .S files, one a line, in link
# order. CMakeLists.txt reads the same lists, so a new file is one line in
# its folder's list. $(call sources,FOLDER) gives the list with the folder in
# front, and stops the build when the folder holds a file the list leaves out.
SOURCE_LISTS :=
listed   = $(addprefix $(1)/,$(file <$(1)/sources.list))
unlisted = $(filter-out $(call listed,$(1)),$(wildcard $(1)/*.cpp $(1)/*.S))
sources  = $(eval SOURCE_LISTS += $(1)/sources.list)$(strip \
  $(if $(wildcard $(1)/sources.list),,$(error $(1)/sources.list is missing)) \
  $(if $(call unlisted,$(1)),$(error $(1)/sources.list leaves out $(call unlisted,$(1)))) \
  $(call listed,$(1)))

# The installer's own code (driver/main.cpp is its main).
DRIVER_SRC    := $(call sources,driver)
# The window library, and the screen access below it.
WINDOWS_SRC   := $(call sources,windows)
SCREEN_SRC    := $(call sources,screen)
# File formats shared by the stub, the extractor and sfxpack.
FORMAT_SRC    := $(call sources,format)
# What every DOS program of ours links: the DOS backend and the runtime.
DOS_SRC       := $(call sources,platform/dos)
RUNTIME_SRC   := $(call sources,platform/rt)
# The sample extractor, its main.cpp included, its DOS half (the simulated
# PC's is payloads/extract/sim) and the installer's country rule for its
# language.
EXTRACTOR_SRC := $(call sources,payloads/extract) $(call sources,payloads/extract/dos) \
  driver/language.cpp

# The stub: the installer with the start-up step that only it takes.
STUB_SRC    := $(DRIVER_SRC) $(FORMAT_SRC) $(WINDOWS_SRC) $(SCREEN_SRC) $(DOS_SRC) $(RUNTIME_SRC) \
  $(call sources,platform/dos/stub)
# The measuring stub: the same, with the capture stack measured and reported.
STUBSTK_SRC := $(filter-out platform/dos/stackcheck.cpp,$(STUB_SRC)) platform/dos/measure/stackcheck.cpp

.PHONY: fuzz all dos host host-test e2e-test test demo try screenshots bootstrap sfxpack clean dos-check size install bench-extract bench golden
all: dos host

# ---- DOS programs ------------------------------------------------------------
# $(call dos_program,NAME,SOURCES) makes build/dos/NAME.EXE (NAME may start
# with a folder: payloads/CHATTY) from SOURCES, the DOS backend and the
# runtime. stub_program makes a stub: its own flags and objects
# (build/dos/stub), its heap and stack reserves, and SOURCES naming all it
# links. extractor_program is dos_program with the extractor's flags and
# objects (build/dos/ext), and without the runtime's heap, which it does not
# use (payloads/extract/dos/no_heap.cpp). Each program is one line below;
# `make dos` builds them all.
DOS_PROGRAMS :=
DOS_OBJ :=
dos_program  = $(call dos_link,$(1),$(call dos_obj,$(2) $(DOS_SRC) $(RUNTIME_SRC)),DOS_LDFLAGS)
stub_program = $(call dos_link,$(1),$(call stub_obj,$(2)),STUB_LDFLAGS,platform/reserves.h)
extractor_program = $(call dos_link,$(1),$(call ext_obj,$(2) $(DOS_SRC) $(filter-out platform/rt/heap.cpp,$(RUNTIME_SRC))),EXTRACT_LDFLAGS)

# $(call dos_link,NAME,OBJECTS,LDFLAGS_VARIABLE[,MORE_PREREQUISITES]): the
# link to NAME.elf (and NAME.map); the pattern rules below make NAME.EXE.
define dos_link
DOS_PROGRAMS += $(DOSDIR)/$(1).EXE
DOS_OBJ += $(2)
$(DOSDIR)/$(1).elf: $(2) platform/dos/stub.ld $(4) $(SOURCE_LISTS)
	@mkdir -p $$(@D)
	@echo "LINK $$@"
	@$$(CXX16) $$($(3)) -Wl,-Map,$(DOSDIR)/$(1).map -o $$@ $(2)
endef

$(eval $(call stub_program,STUBFULL,$(STUB_SRC)))
# STUB.EXE is the linked stub (STUBFULL.EXE) packed by mzpack: it unpacks
# itself when DOS starts it.
DOS_PROGRAMS += $(DOSDIR)/STUB.EXE
$(DOSDIR)/STUB.EXE: $(DOSDIR)/STUBFULL.EXE $(DOSDIR)/UNPACK.bin $(MZPACK)
	@$(MZPACK) $(DOSDIR)/STUBFULL.EXE $(DOSDIR)/UNPACK.bin $@

$(DOSDIR)/UNPACK.bin: tools/mzpack/unpack.S tools/mzpack/packed_exe.h
	@mkdir -p $(dir $@)
	@echo "AS16 $<"
	@$(CXX16) -m16 -c -I. $< -o $(DOSDIR)/UNPACK.o
	@ld -m elf_i386 -Ttext=0 -e 0 --oformat=binary -o $@ $(DOSDIR)/UNPACK.o

$(eval $(call stub_program,STUBSTK,$(STUBSTK_SRC)))
# Payloads: the sample extractor, and the programs the tests put in packages.
# EXTRACT.EXE is the linked extractor (EXTFULL.EXE) packed by mzpack, as the
# stub is: every package carries it, or one of its builds for one language.
$(eval $(call extractor_program,payloads/EXTFULL,$(EXTRACTOR_SRC) $(FORMAT_SRC)))
DOS_PROGRAMS += $(DOSDIR)/payloads/EXTRACT.EXE
$(DOSDIR)/payloads/EXTRACT.EXE: $(DOSDIR)/payloads/EXTFULL.EXE $(DOSDIR)/UNPACK.bin $(MZPACK)
	@$(MZPACK) $(DOSDIR)/payloads/EXTFULL.EXE $(DOSDIR)/UNPACK.bin $@
# EXTRACT.EXE holds the texts of all five languages, for a package that
# takes the DOS country's; a package that forces one carries
# EXTRACT-<language>.EXE (EXTFULL-<language>.EXE packed), the same program
# built with that language's texts alone (none: no texts). Only texts.o
# differs: it is compiled against the catalogue of that language.
EXTRACT_LANGUAGES := none en fr de it es
define extractor_language
$(call extractor_program,payloads/EXTFULL-$(1),$(filter-out payloads/extract/texts.cpp,$(EXTRACTOR_SRC)) \
  payloads/extract-$(1)/texts.cpp $(FORMAT_SRC))
DOS_PROGRAMS += $(DOSDIR)/payloads/EXTRACT-$(1).EXE
endef
$(foreach l,$(EXTRACT_LANGUAGES),$(eval $(call extractor_language,$(l))))
# Every build of the extractor: sfxpack carries them all.
EXTRACTORS := $(DOSDIR)/payloads/EXTRACT.EXE $(foreach l,$(EXTRACT_LANGUAGES),$(DOSDIR)/payloads/EXTRACT-$(l).EXE)
$(DOSDIR)/payloads/EXTRACT-%.EXE: $(DOSDIR)/payloads/EXTFULL-%.EXE $(DOSDIR)/UNPACK.bin $(MZPACK)
	@$(MZPACK) $< $(DOSDIR)/UNPACK.bin $@
$(eval $(call dos_program,payloads/CDAWAY,payloads/cdaway/main.cpp))
$(eval $(call dos_program,payloads/CHATTY,payloads/chatty/main.cpp))
$(eval $(call dos_program,payloads/MARKER,payloads/marker/main.cpp))
$(eval $(call dos_program,payloads/MEMPROBE,payloads/memprobe/main.cpp))
$(eval $(call dos_program,payloads/SLOWCHAT,payloads/slowchat/main.cpp))
# The window scenario, compared cell by cell with the simulated PC's.
$(eval $(call dos_program,WINSCEN,tests/scenario/window_scenario.cpp tests/scenario/dos_main.cpp $(WINDOWS_SRC) $(SCREEN_SRC)))
# The extractor timed by the PIT, for make bench-extract.
$(eval $(call extractor_program,EXTBENCH,tests/bench/extbench.cpp $(filter-out payloads/extract/main.cpp,$(EXTRACTOR_SRC)) $(FORMAT_SRC)))

dos: $(DOS_PROGRAMS)
	@printf 'STUB.EXE: %s bytes\n' $$(stat -c %s $(DOSDIR)/STUB.EXE)

# The host programs the DOS build runs (mkmz wraps every linked DOS program
# in its MZ header, mzpack packs the stub, msgpack packs the message texts)
# are built by CMake like the others, but in a tree of their own: the host
# build needs the DOS programs (sfxpack carries STUB.EXE and the extractor).
# Configured with DOS_BUILD_TOOLS_ONLY, CMakeLists.txt stops after these
# tools, so the order is plain: build/tools (CMake), build/dos (make),
# build/host (CMake). All three are built at once, and count as new after.
DOS_BUILD_TOOLS_SRC := CMakeLists.txt driver/message_texts.h driver/messages.h payloads/extract/message_texts.h \
  $(wildcard tools/mkmz/*.cpp tools/mzpack/*.cpp tools/mzpack/*.h tools/msgpack/* tools/zopfli/* format/*)
$(MKMZ) $(MZPACK) $(MSGPACK) &: $(DOS_BUILD_TOOLS_SRC)
	@cmake -S . -B $(BUILD)/tools -DDOS_BUILD_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
	@+cmake --build $(BUILD)/tools >/dev/null
	@touch $(MKMZ) $(MZPACK) $(MSGPACK)

# The message catalogue is converted to code page 437 and packed from
# driver/message_texts.h by msgpack.
$(MESSAGE_CATALOGUE): $(MSGPACK)
	@mkdir -p $(dir $@)
	@$(MSGPACK) > $@.tmp && mv $@.tmp $@

$(DOSDIR)/stub/driver/messages.o $(BUILD)/size/driver/messages.o: $(MESSAGE_CATALOGUE)

# The sample extractor's texts, from payloads/extract/message_texts.h.
$(EXTRACT_CATALOGUE): $(MSGPACK)
	@mkdir -p $(dir $@)
	@$(MSGPACK) extractor > $@.tmp && mv $@.tmp $@

$(DOSDIR)/ext/payloads/extract/texts.o: $(EXTRACT_CATALOGUE)

# The same for one language (or none): its catalogue in a folder of its own,
# found first by the texts of that build.
$(BUILD)/gen/extract-%/extract_catalogue.h: $(MSGPACK)
	@mkdir -p $(dir $@)
	@$(MSGPACK) extractor $* > $@.tmp && mv $@.tmp $@

$(DOSDIR)/ext/payloads/extract-%/texts.o: payloads/extract/texts.cpp $(BUILD)/gen/extract-%/extract_catalogue.h
	@mkdir -p $(dir $@)
	@echo "CXX16 $< ($*)"
	@$(CXX16) -I$(BUILD)/gen/extract-$* $(EXTRACT_CXXFLAGS) -MMD -MP -c $< -o $@

# $(call object_rules,FOLDER,FLAGS_VARIABLE[,LABEL]): FOLDER's objects, from
# the tree's .cpp files with those flags and from its .S files; LABEL, when
# given, follows the source's name in the build's lines.
define object_rules
$(1)/%.o: %.cpp
	@mkdir -p $$(dir $$@)
	@echo "CXX16 $$<$(if $(3), ($(3)))"
	@$$(CXX16) $$($(2)) -MMD -MP -c $$< -o $$@

$(1)/%.o: %.S
	@mkdir -p $$(dir $$@)
	@echo "AS16 $$<$(if $(3), ($(3)))"
	@$$(CXX16) $$(DOS_ASFLAGS) $$< -o $$@
endef
$(eval $(call object_rules,$(DOSDIR)/ext,EXTRACT_CXXFLAGS,extractor))
$(eval $(call object_rules,$(DOSDIR)/stub,STUB_CXXFLAGS,stub))
$(eval $(call object_rules,$(DOSDIR),DOS_CXXFLAGS))

# Flatten, wrap: NAME.elf -> NAME.bin -> NAME.EXE
$(DOSDIR)/%.bin: $(DOSDIR)/%.elf
	@objcopy -O binary $< $@

$(DOSDIR)/%.EXE: $(DOSDIR)/%.elf $(DOSDIR)/%.bin $(MKMZ)
	@$(MKMZ) $(DOSDIR)/$*.elf $(DOSDIR)/$*.bin $@

.PRECIOUS: $(DOSDIR)/%.bin $(BUILD)/gen/extract-%/extract_catalogue.h

DOS_OBJ := $(sort $(DOS_OBJ))
-include $(DOS_OBJ:.o=.d)
# The flags are part of every object (-mrtd changes how calls pass their
# arguments): an edited Makefile rebuilds them all.
$(DOS_OBJ) $(patsubst %.S,$(BUILD)/size/%.o,$(patsubst %.cpp,$(BUILD)/size/%.o,$(STUB_SRC))): Makefile

# Compile every portable and DOS file for the DOS target (no link).
dos-check: $(DOS_OBJ)

clean:
	rm -rf $(BUILD)

# ---- size report ---------------------------------------------------------
# The stub linked once more without LTO, so the map can say which folder each
# byte comes from. The figures are a little above the real STUB.EXE, where LTO
# inlines across files; the first line gives the real size.
SIZEDIR := $(BUILD)/size
SIZE_OBJ := $(patsubst %.S,$(SIZEDIR)/%.o,$(patsubst %.cpp,$(SIZEDIR)/%.o,$(STUB_SRC)))

$(SIZEDIR)/%.o: %.cpp
	@mkdir -p $(dir $@)
	@$(CXX16) $(filter-out -flto,$(STUB_CXXFLAGS)) -c $< -o $@

$(SIZEDIR)/%.o: %.S
	@mkdir -p $(dir $@)
	@$(CXX16) $(DOS_ASFLAGS) $< -o $@

$(SIZEDIR)/STUB.elf: $(SIZE_OBJ) platform/dos/stub.ld
	@$(CXX16) $(filter-out -flto,$(STUB_LDFLAGS)) -Wl,-Map,$(SIZEDIR)/STUB.map -o $@ $(SIZE_OBJ)

size: $(DOSDIR)/STUB.EXE $(SIZEDIR)/STUB.elf
	@printf 'STUB.EXE (packed): %s bytes\nSTUBFULL.EXE (LTO, unpacked): %s bytes\n\nwithout LTO, by folder (bytes):\n' \
	  $$(stat -c %s $(DOSDIR)/STUB.EXE) $$(stat -c %s $(DOSDIR)/STUBFULL.EXE)
	@awk -f tools/size/report.awk $(SIZEDIR)/STUB.map

# ---- benchmark -----------------------------------------------------------
# Figures only, from one run: the stub's size (by folder), the memory it
# holds while the payload runs, its heap and stack peaks by language, and
# how long the end-to-end suite takes.
bench: dos host size $(E2E_STAMP)
	@echo
	@cd tests/e2e && node bench.js
	@echo
	@start=$$(date +%s%N); log=$(abspath $(BUILD))/bench-e2e.log; \
	  (cd tests/e2e && ./run-all.sh >$$log 2>&1); rc=$$?; \
	  ms=$$(( ($$(date +%s%N) - start) / 1000000 )); \
	  printf 'end-to-end suite: %d.%03d s wall time (%s files at a time, %s cores; exit status %s)\n' \
	    $$((ms / 1000)) $$((ms % 1000)) "$$(sed -n 's/.*, \([0-9]*\) files at a time$$/\1/p' $$log)" $$(nproc) $$rc

# ---- host build and tests ----------------------------------------------
# sfxpack carries the stub and the extractor: they are built first.
host: $(DOSDIR)/STUB.EXE $(EXTRACTORS)
	cmake -S . -B $(HOSTDIR) >/dev/null
	cmake --build $(HOSTDIR) -j$(JOBS)

# sfxpack and its man page into $(DESTDIR)$(PREFIX)/bin and .../share/man/man1,
# from a release build of their own (optimised, stripped when installed), not
# the debug build the tests use.
PREFIX ?= /usr/local
RELEASEDIR := $(BUILD)/release
install: $(DOSDIR)/STUB.EXE $(EXTRACTORS)
	@echo "building sfxpack for release in $(RELEASEDIR)"
	@cmake -S . -B $(RELEASEDIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASEDIR) -j$(JOBS) --target sfxpack sfxpack_man_page >/dev/null
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASEDIR) --prefix "$(PREFIX)" --strip >/dev/null
	@tools/installed-where "$(DESTDIR)" "$(PREFIX)"

# The tests say one line per layer and per failed test, then one line for
# all (tests/run.sh); V=1 shows their whole output as they run. Each layer's
# output is kept in build/test-logs/.
RUN_TESTS = +@V='$(V)' JOBS='$(JOBS)' MAKE='$(MAKE)' tests/run.sh

host-test:
	$(RUN_TESTS) host

# tests/golden/*.txt written anew from the simulated PC: a screen changed on
# purpose (read git diff tests/golden before committing it).
golden: host
	GOLDEN_UPDATE=1 $(HOSTDIR)/host_tests --gtest_filter='GoldenScreens*'

# ---- end-to-end tests in DOSBox-X ------------------------------------------
# tools/bootstrap installs what a fresh Debian machine lacks (and nothing
# when all is there), the end-to-end tests' npm packages among it.
bootstrap:
	@tools/bootstrap

$(E2E_STAMP): tests/e2e/package.json tests/e2e/package-lock.json
	@tools/bootstrap

e2e-test: $(E2E_STAMP)
	$(RUN_TESTS) e2e

# One layer after the other, after the set-up; the end-to-end tests run only
# when the host tests pass.
test:
	@tools/bootstrap
	$(RUN_TESTS)

# ---- fuzzing: not part of make test ------------------------------------------
# make fuzz [FUZZ_SECONDS=60]: the extractor's inflater against zlib and the
# extractor against sfxpack test's verdict (tests/fuzz), each for
# FUZZ_SECONDS, built by clang++ with libFuzzer and the sanitizers in
# build/fuzz; what they find stays in build/fuzz/corpus for the next run.
FUZZ_SECONDS ?= 60
fuzz: dos
	@cmake -S . -B $(BUILD)/fuzz -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@+cmake --build $(BUILD)/fuzz --target inflate_fuzz extract_fuzz >/dev/null
	@tests/fuzz/run $(BUILD)/fuzz $(FUZZ_SECONDS)

# ---- the extractor's size, ratio and speed --------------------------------
bench-extract: dos host $(DOSDIR)/EXTBENCH.EXE $(E2E_STAMP)
	cd tests/e2e && node bench-extract.js

# ---- the demo: a sample product packed and installed in DOSBox-X ---------
# make demo             packs samples/product and installs it
# make try PKG=FILE     installs any package the same way (DEST=C:\DIR to
#                       choose where; default C:\PRODUCT)
# Each run keeps its screens as PNG files in a folder of its own under
# build/demo/ or build/try/.
DEMO_DIR     := $(BUILD)/demo
SFXPACK      := $(HOSTDIR)/sfxpack
DEST         ?= C:\PRODUCT

# The demo's screens are PNG files, one line each, and a contact sheet;
# V=1 shows each as text too.
DEMO_TEXT    := $(if $(filter-out 0,$(V)),--text)

# $(call step,WHAT,COMMAND): one line for the step, the command's own output
# only when it fails.
step = @printf '== %s\n' '$(1)'; log=$$(mktemp); if $(2) >$$log 2>&1; then rm -f $$log; else cat $$log; rm -f $$log; exit 1; fi

# sfxpack alone (it carries the stub and the extractor), none of the tests.
sfxpack: $(DOSDIR)/STUB.EXE $(EXTRACTORS)
	cmake -S . -B $(HOSTDIR) >/dev/null
	cmake --build $(HOSTDIR) -j$(JOBS) --target sfxpack

demo:
	@tools/bootstrap
	$(call step,build the stub and the sample extractor,$(MAKE) $(DOSDIR)/STUB.EXE $(EXTRACTORS))
	$(call step,build sfxpack,$(MAKE) sfxpack)
	@printf '== pack samples/product into %s\n' $(DEMO_DIR)/SETUP.EXE
	@mkdir -p $(DEMO_DIR)
	@$(SFXPACK) create -o $(DEMO_DIR)/SETUP.EXE --from-dir samples/product --setup INSTALL.BAT -f
	@cd tests/e2e && node demo.js $(abspath $(DEMO_DIR)/SETUP.EXE) --dest 'C:\STARS' --screens $(abspath $(DEMO_DIR)) $(DEMO_TEXT)

try:
	@test -n "$(PKG)" || { echo 'usage: make try PKG=FILE [DEST=C:\DIR]' >&2; exit 2; }
	@test -f "$(PKG)" || { echo 'make try: no file $(PKG)' >&2; exit 2; }
	@tools/bootstrap
	$(call step,build sfxpack,$(MAKE) sfxpack)
	@cd tests/e2e && node demo.js $(abspath $(PKG)) --dest '$(DEST)' --screens $(abspath $(BUILD)/try) $(DEMO_TEXT)

# ---- screenshots for the documentation -------------------------------------
# docs/screens/*.png: every screen the golden-screen tests compare in
# DOSBox-X, as they saw it; committed, and written again by this target,
# never by hand.
screenshots: dos host $(E2E_STAMP)
	rm -f docs/screens/*.png
	cd tests/e2e && E2E_SCREENS=$(abspath docs/screens) node --test golden-*.test.js
