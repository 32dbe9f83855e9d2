# A private print server for the tests: its own configuration, socket, spool, cache, state and
# logs, all in the folder given, and queues that write what they print into its out/ folder.
#
#   bash cupsd.sh DIR &
#
# writes the server's configuration into DIR and becomes the server, in the foreground: the
# caller's child, ended by its PID. It answers once DIR/cups.sock takes a connection (wait for
# that). Nothing outside DIR is read or written but the server's own programs and data, so it
# runs beside a system print server, as root and as any user. Point a client at it with
# CUPS_SERVER=DIR/cups.sock, and add a queue that writes each job's PDF, as the server's PDF
# filter leaves it, into DIR/out/NAME with
#   lpadmin -p NAME -E -v file://DIR/out/NAME -P tests/print/pdffile.ppd
set -eu

dir=$(cd "$1" && pwd)
mkdir -p "$dir"/{out,spool/tmp,cache,state,log,root,ssl}

user=$(id -un)
group=$(id -gn)
if [ "$(id -u)" -eq 0 ]; then
    # As root the server runs its filters as lp, which must reach the spool and write out/.
    user=lp
    group=root
    chmod 0755 "$dir"
    chmod 1777 "$dir/out" "$dir/spool/tmp"
fi

cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/root
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerKeychain $dir/ssl
CreateSelfSignedCerts no
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice Yes
User $user
SystemGroup $group
EOF

cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel debug
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

# Its output in its log; the caller's signals reach it directly, and it is killed should the
# caller end without ending it (a test that crashed): nothing else would, and nobody might reap
# it.
exec setpriv --pdeathsig KILL cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 </dev/null
