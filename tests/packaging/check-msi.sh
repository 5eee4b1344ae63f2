#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer as a user or an administrator gets it, under Wine,
# each check in a new prefix of its own:
#
#   check-msi.sh make CPACK BUILD_DIR MSI_DIR VENDOR CONTACT HOME_PAGE
#       cpack makes the MSI into MSI_DIR, and for the upgrade the same again
#       (rebuilt/) and one of a higher version (next/); the MSI must hold the
#       ZIP's very files and carry the build's name, version, publisher,
#       contact and home page
#   check-msi.sh install MSI_DIR PROBE_PLUGINS ICON
#       installs silently: the files in Program Files, the Start-menu
#       shortcut and the entry in the installed programs, both with the
#       program's icon (ICON); the program started through the shortcut
#       shows its first result
#   check-msi.sh upgrade MSI_DIR
#       a package of the same version made again replaces the installed one;
#       the higher version installed over it leaves one version, the higher
#       one, complete; the first then refuses to go over it
#   check-msi.sh uninstall MSI_DIR
#       the uninstaller the entry names leaves no file, shortcut or registry
#       key behind
set -uo pipefail

step="$1"
shift

# --- make -------------------------------------------------------------------------

if [ "$step" = make ]; then
    cpack="$1"
    build="$2"
    msi_dir="$3"
    vendor="$4"
    contact="$5"
    home_page="$6"
    . "$(dirname "${BASH_SOURCE[0]}")/checktools.sh"

    version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "${build}/CPackConfig.cmake")"
    # The next version up: its last number raised, as a release would.
    next="$(awk -F. -v OFS=. '{ if (NF < 3) $3 = 0; $NF = $NF + 1; print }' <<<"$version")"
    rm -rf "$msi_dir"
    mkdir -p "${msi_dir}/next" "${msi_dir}/rebuilt"
    make_msi() {
        local out="$1"
        shift
        if ! "$cpack" --config "${build}/CPackConfig.cmake" -G External -B "$out" "$@" >"${out}/cpack.log" 2>&1; then
            cat "${out}/cpack.log" >&2
            echo "FAIL: cpack could not make the MSI ($*)" >&2
            exit 1
        fi
        rm -rf "${out}/_CPack_Packages"
    }
    make_msi "$msi_dir"
    make_msi "${msi_dir}/rebuilt"
    make_msi "${msi_dir}/next" -D CPACK_PACKAGE_VERSION="$next"
    msi="${msi_dir}/winombrafot-${version}-win64.msi"
    [ -f "$msi" ] || { echo "FAIL: cpack made no $(basename "$msi"): $(ls "$msi_dir")" >&2; exit 1; }
    [ -f "${msi_dir}/next/winombrafot-${next}-win64.msi" ] || {
        echo "FAIL: cpack made no MSI of version ${next}: $(ls "${msi_dir}/next")" >&2
        exit 1
    }
    echo "MSI: $(basename "$msi") ($(stat -c %s "$msi") bytes); made again, and as ${next}, for the upgrade"

    # What the installer tells Windows about the program.
    property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
    for entry in "ProductName|Win Ombrafot" "ProductVersion|${version}" "Manufacturer|${vendor}" \
        "ARPCONTACT|${contact}" "ARPURLINFOABOUT|${home_page}" "ARPPRODUCTICON|winombrafot.ico" \
        "ALLUSERS|1"; do
        name="${entry%%|*}"
        expected="${entry#*|}"
        actual="$(property "$msi" "$name")"
        [ "$actual" = "$expected" ] || fail "the MSI's ${name} is '${actual}', not '${expected}'"
    done
    [ "$(property "${msi_dir}/next/winombrafot-${next}-win64.msi" ProductVersion)" = "$next" ] ||
        fail "the second MSI is not of version ${next}"
    [ "$(property "$msi" UpgradeCode)" = "$(property "${msi_dir}/next/winombrafot-${next}-win64.msi" UpgradeCode)" ] ||
        fail "the two versions carry different upgrade codes: the second would install beside the first"
    [ "$(property "$msi" ProductCode)" != "$(property "${msi_dir}/next/winombrafot-${next}-win64.msi" ProductCode)" ] ||
        fail "the two versions carry the same product code"
    [ "$(property "$msi" ProductCode)" != "$(property "${msi_dir}/rebuilt/winombrafot-${version}-win64.msi" ProductCode)" ] ||
        fail "the package made again carries the same product code"
    # A build with the project's placeholder values warns when it packs them.
    if grep -q 'example\.\(org\|com\|net\)' <<<"${contact} ${home_page}" &&
        ! grep -q 'placeholder values' "${msi_dir}/cpack.log"; then
        fail "making the MSI with placeholder values gave no warning"
    fi

    # same_but_pe_time A B: Windows programs or libraries A and B differ in
    # their PE header's time stamp and checksum at most.
    same_but_pe_time() {
        local header offset
        header="$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')"
        [ -n "$header" ] || return 1
        # cmp -l counts from 1; the stamp is 8 bytes into the header, the
        # checksum 88.
        while read -r offset _; do
            offset=$((offset - 1 - header))
            if ! { [ "$offset" -ge 8 ] && [ "$offset" -lt 12 ]; } && ! { [ "$offset" -ge 88 ] && [ "$offset" -lt 92 ]; }; then
                return 1
            fi
        done < <(cmp -l "$1" "$2" 2>/dev/null)
        [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ]
    }

    # The same files as the ZIP, byte for byte but for what strip stamps in.
    make_package ZIP zip
    mkdir "${work}/zip" "${work}/msi"
    (cd "${work}/zip" && cmake -E tar xf "$package")
    msiextract -C "${work}/msi" "$msi" >/dev/null || fail "msiextract cannot read the MSI"
    zip_app=("${work}/zip"/*)
    # msiextract lays the files out under the name of their folder.
    msi_app="${work}/msi/Win Ombrafot"
    if [ ! -f "${msi_app}/winombrafot.exe" ]; then
        fail "the MSI installs no winombrafot.exe into a folder Win Ombrafot: $(cd "${work}/msi" && find . -maxdepth 2)"
    elif ! diff -rq "${zip_app[0]}" "$msi_app" >"${work}/diff.txt"; then
        # strip writes the time into every program and library it strips, and
        # so a new checksum: two packages made one after the other differ
        # there and nowhere else.
        while IFS= read -r line; do
            if [[ "$line" =~ ^Files\ (.*)\ and\ (.*)\ differ$ ]] &&
                same_but_pe_time "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"; then
                continue
            fi
            fail "the MSI and the ZIP hold different files: ${line}"
        done <"${work}/diff.txt"
    fi
    exit "$status"
fi

# --- in a new Wine prefix -------------------------------------------------------------

msi_dir="$1"
. "$(dirname "${BASH_SOURCE[0]}")/checktools.sh"
msis=("${msi_dir}"/winombrafot-*-win64.msi)
nexts=("${msi_dir}"/next/winombrafot-*-win64.msi)
if [ ! -f "${msis[0]}" ] || [ ! -f "${nexts[0]}" ]; then
    echo "FAIL: no MSIs in ${msi_dir} (packaging_msi makes them)" >&2
    exit 1
fi
msi="${msis[0]}"
next_msi="${nexts[0]}"
rebuilt_msi="${msi_dir}/rebuilt/$(basename "$msi")"

export WINEPREFIX="${work}/wine" WINEDEBUG=-all
# No Mono or Gecko installer, and no menu entries on the machine running the
# test for the shortcuts the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
stop_wine() { [ -d "$WINEPREFIX" ] && wineserver --kill >/dev/null 2>&1; }
before_cleanup=stop_wine
wineboot --init </dev/null >"${work}/wineboot.log" 2>&1
drive_c="${WINEPREFIX}/drive_c"
app="${drive_c}/Program Files/Win Ombrafot"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# msiexec ARGUMENTS...: Wine's msiexec, silent, bounded; its log in
# ${work}/msiexec.log.
msiexec() {
    timeout 300 wine msiexec "$@" /qn /l* 'Z:'"${work}/msiexec.log" </dev/null >/dev/null 2>&1
}

property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }

# The installed programs named Win Ombrafot, one "code|version" line each,
# as the list of installed programs shows them.
installed() {
    local code
    wine uninstaller --list 2>/dev/null | tr -d '\r' | sed -n 's/^\({[^}]*}\)|||Win Ombrafot$/\1/p' |
        while read -r code; do
            echo "${code}|$(entry_value "$code" DisplayVersion)"
        done
}

# entry_value CODE NAME: a value of the program's uninstall entry (the
# entry read whole, once for each code).
entry_value() {
    local file="${work}/entry-$1.txt"
    if [ ! -s "$file" ]; then
        wine reg query "${uninstall_key}\\$1" 2>/dev/null | tr -d '\r' >"$file"
    fi
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p" "$file"
}

# The shortcuts named Win Ombrafot in the Start menu's programs: the common
# one, where Windows puts a per-machine package's, or the user's, where
# Wine 8's msi puts it (its ProgramMenuFolder ignores ALLUSERS).
shortcuts() {
    find "${drive_c}/ProgramData/Microsoft/Windows/Start Menu/Programs" \
        "${drive_c}/users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs \
        -maxdepth 1 -name 'Win Ombrafot.lnk' 2>/dev/null
}

# The files the MSI installs, as a sorted list relative to the program's folder.
expected_files() {
    mkdir -p "${work}/extracted"
    msiextract -C "${work}/extracted" "$1" >/dev/null
    (cd "${work}/extracted/Win Ombrafot" && find . -type f | sort)
    rm -rf "${work}/extracted"
}
installed_files() { (cd "$app" 2>/dev/null && find . -type f | sort); }

# A GUID in the packed form the installer's registry keys are named with.
packed() {
    local g="${1//[\{\}-]/}" out="" i
    out="$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}")"
    for ((i = 16; i < 32; i += 2)); do
        out+="${g:i+1:1}${g:i:1}"
    done
    echo "$out"
}

install_msi() {
    if ! msiexec /i "$1"; then
        iconv -f UTF-16LE -t UTF-8 "${work}/msiexec.log" 2>/dev/null | tail -n 30 >&2
        fail "msiexec /i $(basename "$1") /qn failed"
        exit 1
    fi
}

case "$step" in
install)
    probe_plugins="$2"
    program_icon="$3"
    if [ -z "${DISPLAY:-}" ]; then
        echo "FAIL: no DISPLAY: the program is started on the windows platform, on a desktop" >&2
        exit 1
    fi
    install_msi "$msi"
    version="$(property "$msi" ProductVersion)"
    code="$(property "$msi" ProductCode)"

    [ "$(installed_files)" = "$(expected_files "$msi")" ] ||
        fail "Program Files\\Win Ombrafot does not hold the MSI's files: $(installed_files | head -n 5)"

    mapfile -t links < <(shortcuts)
    if [ "${#links[@]}" -ne 1 ]; then
        fail "the Start menu holds ${#links[@]} shortcuts named Win Ombrafot, not one"
    else
        link="${links[0]}"
        echo "Shortcut: ${link#"${drive_c}"/}"
        # What the shortcut holds: the program, started in its own folder,
        # with the program's icon.
        python3 "$(dirname "${BASH_SOURCE[0]}")/lnkinfo.py" "$link" >"${work}/link.txt" ||
            fail "the shortcut cannot be read"
        [ "$(value "${work}/link.txt" target)" = 'C:\Program Files\Win Ombrafot\winombrafot.exe' ] ||
            fail "the shortcut points at '$(value "${work}/link.txt" target)'"
        [ "$(value "${work}/link.txt" workdir)" = 'C:\Program Files\Win Ombrafot\' ] ||
            fail "the shortcut starts the program in '$(value "${work}/link.txt" workdir)'"
        icon="$(value "${work}/link.txt" icon)"
        cmp -s "$(winepath -u "$icon" 2>/dev/null)" "$program_icon" || fail "the shortcut's icon '${icon}' is not the program's"
    fi

    mapfile -t entries < <(installed)
    if [ "${entries[*]}" != "${code}|${version}" ]; then
        fail "the installed programs list '${entries[*]}', not Win Ombrafot ${version} (${code})"
    fi
    for entry in "Publisher|$(property "$msi" Manufacturer)" "Contact|$(property "$msi" ARPCONTACT)" \
        "URLInfoAbout|$(property "$msi" ARPURLINFOABOUT)" "UninstallString|MsiExec.exe /X${code}"; do
        name="${entry%%|*}"
        expected="${entry#*|}"
        actual="$(entry_value "$code" "$name")"
        [ "$actual" = "$expected" ] || fail "the uninstall entry's ${name} is '${actual}', not '${expected}'"
    done
    # The icon beside the entry: the installer's copy of the package's icon,
    # registered for the product (Windows names it in the entry's
    # DisplayIcon too; Wine 8's msi writes no DisplayIcon).
    product_icon="$(wine reg query "HKLM\\Software\\Classes\\Installer\\Products\\$(packed "$code")" /v ProductIcon 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *ProductIcon *REG_SZ *//p')"
    cmp -s "$(winepath -u "$product_icon" 2>/dev/null)" "$program_icon" ||
        fail "the installed program's icon '${product_icon}' is not the program's"

    # Started as a click on the shortcut starts it: the shell follows the
    # link. It does not wait for the program, so the probe's report is
    # waited for.
    seen="${work}/seen.txt"
    if [ -n "${link:-}" ]; then
        env WINEQT_PLUGIN_PATH="Z:${probe_plugins}" WINEQT_QPA_GENERIC_PLUGINS=ombrafotprobe \
            OMBRAFOT_PROBE_OUTPUT="Z:${seen}" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
            timeout 60 wine start /unix "$link" </dev/null >"${seen}.log" 2>&1
        run_status=$?
        # The probe writes its report at once, the separators last.
        for ((i = 0; i < 1200; i++)); do
            grep -q '^cSeparator' "$seen" 2>/dev/null && break
            sleep 0.1
        done
        check_opened "$seen" "$run_status"
        [ "$(value "$seen" toolkitCopy)" = "&Copia" ] ||
            fail "the toolkit's texts are not Italian: '&Copy' reads '$(value "$seen" toolkitCopy)'"
    fi
    ;;

upgrade)
    install_msi "$msi"
    # The same version made again (another product code) replaces it.
    install_msi "$rebuilt_msi"
    version="$(property "$msi" ProductVersion)"
    old_code="$(property "$rebuilt_msi" ProductCode)"
    mapfile -t entries < <(installed)
    [ "${entries[*]}" = "${old_code}|${version}" ] ||
        fail "the package made again left the installed programs listing '${entries[*]}', not its own alone"
    install_msi "$next_msi"
    next_version="$(property "$next_msi" ProductVersion)"
    next_code="$(property "$next_msi" ProductCode)"
    mapfile -t entries < <(installed)
    [ "${entries[*]}" = "${next_code}|${next_version}" ] ||
        fail "after the upgrade the installed programs list '${entries[*]}', not Win Ombrafot ${next_version} alone"
    wine reg query "${uninstall_key}\\${old_code}" >/dev/null 2>&1 &&
        fail "the first version's uninstall entry is still there"
    [ "$(installed_files)" = "$(expected_files "$next_msi")" ] ||
        fail "after the upgrade Program Files\\Win Ombrafot does not hold exactly the new version's files"
    [ "$(shortcuts | wc -l)" -eq 1 ] || fail "after the upgrade the Start menu holds $(shortcuts | wc -l) shortcuts"

    # An older version does not go over a newer one.
    if msiexec /i "$msi"; then
        fail "the older version installed over the newer one"
    fi
    mapfile -t entries < <(installed)
    [ "${entries[*]}" = "${next_code}|${next_version}" ] ||
        fail "after the refused downgrade the installed programs list '${entries[*]}'"
    ;;

uninstall)
    code="$(property "$msi" ProductCode)"
    upgrade_code="$(property "$msi" UpgradeCode)"
    # What the prefix holds before: files, and the registry as reg exports it.
    snapshot() {
        (cd "$drive_c" && find . | sort) >"$1.files"
        for hive in HKLM HKCU; do
            wine reg export "$hive" "Z:$1.${hive}.reg" /y >/dev/null 2>&1
            iconv -f UTF-16LE -t UTF-8 "$1.${hive}.reg" | tr -d '\r' >"$1.${hive}.txt"
        done
    }
    snapshot "${work}/before"
    install_msi "$msi"
    [ -n "$(installed_files)" ] || fail "the MSI installed no file"
    [ -n "$(shortcuts)" ] || fail "the MSI made no shortcut"
    uninstall="$(entry_value "$code" UninstallString)"
    [ -n "$uninstall" ] || fail "the uninstall entry names no uninstaller"
    # What "Uninstall" in the list of installed programs runs, silently.
    read -r -a command <<<"${uninstall}"
    uninstall_status=0
    timeout 300 wine "${command[@]}" /qn /l* "Z:${work}/uninstall.log" </dev/null >"${work}/uninstall.out" 2>&1 ||
        uninstall_status=$?
    if [ "$uninstall_status" -ne 0 ]; then
        # Its log, or where it wrote none, what Wine said on starting it.
        iconv -f UTF-16LE -t UTF-8 "${work}/uninstall.log" 2>/dev/null | tail -n 30 >&2
        tail -n 30 "${work}/uninstall.out" >&2
        fail "the uninstaller (${uninstall} /qn) failed with status ${uninstall_status}"
    fi
    snapshot "${work}/after"

    [ -d "$app" ] && fail "the program's folder is still there: $(installed_files | head -n 5)"
    [ -n "$(shortcuts)" ] && fail "the shortcut is still there"
    [ -n "$(installed)" ] && fail "the program is still listed as installed: $(installed)"
    # Every file left is one the prefix had before, but for Windows
    # Installer's own cache folder, left empty, and the compiled copies of
    # Windows' own .inf files, which Wine writes when it first needs them.
    comm -13 "${work}/before.files" "${work}/after.files" >"${work}/new.files"
    while read -r file; do
        if [ "$file" = ./windows/Installer ] && [ -z "$(ls -A "${drive_c}/windows/Installer")" ]; then
            continue
        fi
        if [[ "$file" == ./windows/inf/*.pnf ]] && [ -f "${drive_c}/${file%.pnf}.inf" ]; then
            continue
        fi
        fail "the uninstaller left ${file} behind"
    done <"${work}/new.files"
    # No key or value that names the program or its codes (the installer
    # names its keys after the codes, packed).
    for hive in HKLM HKCU; do
        for pattern in 'Ombrafot' "${code//[\{\}]/}" "$(packed "$code")" "${upgrade_code//[\{\}]/}" \
            "$(packed "$upgrade_code")"; do
            if grep -qiF "$pattern" "${work}/after.${hive}.txt"; then
                grep -iF "$pattern" "${work}/after.${hive}.txt" | head -n 5 >&2
                fail "the uninstaller left ${hive} keys that name ${pattern}"
            fi
        done
    done
    ;;

*)
    echo "usage: $0 make|install|upgrade|uninstall ..." >&2
    exit 2
    ;;
esac

exit "$status"
