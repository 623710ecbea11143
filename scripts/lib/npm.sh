# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by what installs npm packages (not run on its own):
#   npm_unreachable LOG   prints why npm could not reach its registry, when the output of a
#                         failed npm command (LOG) shows that it could not, and fails otherwise
# npm names the failure by its system or TLS error: "npm ERR! code ECONNREFUSED" (npm 9),
# "npm error code SELF_SIGNED_CERT_IN_CHAIN" (npm 10 and later). A certificate error means a
# proxy in the way that npm does not trust: the registry is out of reach all the same.
npm_unreachable() {
    local code
    code="$(grep -Eo 'code (ECONNREFUSED|ENOTFOUND|EAI_AGAIN|ETIMEDOUT|ECONNRESET|ENETUNREACH|EHOSTUNREACH|ENETDOWN|ERR_SOCKET_TIMEOUT|SELF_SIGNED_CERT_IN_CHAIN|DEPTH_ZERO_SELF_SIGNED_CERT|UNABLE_TO_GET_ISSUER_CERT_LOCALLY|UNABLE_TO_VERIFY_LEAF_SIGNATURE|CERT_HAS_EXPIRED)' "$1" |
        head -n 1)" || return 1
    code="${code#code }"
    case "$code" in
        E*) echo "npm cannot reach its registry $(npm config get registry) ($code)" ;;
        *) echo "npm cannot reach its registry $(npm config get registry) ($code: a proxy or a certificate that npm does not trust)" ;;
    esac
}
