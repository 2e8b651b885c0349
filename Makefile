# Two commands do everything on a fresh machine (see README):
#   make demo   build a sample package and install it in the emulator
#   make test   host tests, then end-to-end tests in DOSBox-X
#
# DOS build: the portable code and platform/dos compiled by the host g++ in
# -m16 mode, linked with our linker script, wrapped in an MZ header.

BUILD   := build
DOSDIR  := $(BUILD)/dos
HOSTDIR := $(BUILD)/host
JOBS    ?= $(shell nproc)

CXX16 ?= g++
DOS_CXXFLAGS := -m16 -march=i386 -Os -mpreferred-stack-boundary=2 -mgeneral-regs-only \
  -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie -fno-asynchronous-unwind-tables \
  -fno-stack-protector -fno-threadsafe-statics -fno-builtin -fno-common \
  -ffunction-sections -fdata-sections -mregparm=3 -fomit-frame-pointer -flto \
  -std=c++17 -Wall -Wextra -Wno-unused-parameter \
  -I. -Iplatform -Iplatform/dos
DOS_ASFLAGS := -m16 -march=i386 -c -Iplatform/dos

PORTABLE_SRC := $(wildcard driver/*.cpp windows/*.cpp screen/*.cpp platform/rt/*.cpp)
DOS_SRC      := $(wildcard platform/dos/*.cpp)
DOS_ASM      := $(wildcard platform/dos/*.S)
STUB_OBJ := $(patsubst %.cpp,$(DOSDIR)/%.o,$(PORTABLE_SRC) $(DOS_SRC)) \
            $(patsubst %.S,$(DOSDIR)/%.o,$(DOS_ASM))

.PHONY: all dos host host-test e2e-test test demo clean dos-check
all: dos host

$(DOSDIR)/%.o: %.cpp
	@mkdir -p $(dir $@)
	$(CXX16) $(DOS_CXXFLAGS) -MMD -MP -c $< -o $@

$(DOSDIR)/%.o: %.S
	@mkdir -p $(dir $@)
	$(CXX16) $(DOS_ASFLAGS) $< -o $@

-include $(STUB_OBJ:.o=.d)

# Compile every portable and DOS file for the DOS target (no link).
dos-check: $(STUB_OBJ)

clean:
	rm -rf $(BUILD)
