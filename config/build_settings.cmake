# Build settings: values chosen by whoever publishes the program.
set(QUILLMAR_IDENTIFIER "app.quillmar.desktop" CACHE STRING "Reverse-domain application identifier")
set(QUILLMAR_VERSION "1.0.1" CACHE STRING "Application version")
set(QUILLMAR_WEB_SITE "https://quillmar.app" CACHE STRING "The product's web site (secure root address)")
set(QUILLMAR_PARTNER_SITE "https://discord.com" CACHE STRING "The partner site the page may open")
set(QUILLMAR_UPDATE_ENDPOINT "https://updates.quillmar.app/updates/latest.json" CACHE STRING "Update manifest URL")
# Base64 of a minisign public-key file. The default is a placeholder whose secret key was
# never kept, so no archive verifies against it until a publisher sets their own.
set(QUILLMAR_UPDATE_PUBKEY
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNzFBMEI4QjAyNUEyNkNDQgpSV1RMYktJbHNMaWdjVDVRUmFaSnRSSVNPTGprOFpaSXBPU0Jxa3QrSFVQdmduQmlSY0tWNE1TRAo="
    CACHE STRING "Update-signature verification key")
# The chat service's two host names that a webhook link may name: lower case, compared exactly.
set(QUILLMAR_WEBHOOK_HOSTS "discord.com;discordapp.com"
    CACHE STRING "The two accepted webhook hosts, lower case, separated by ';'")
list(LENGTH QUILLMAR_WEBHOOK_HOSTS webhook_host_count)
if(NOT webhook_host_count EQUAL 2)
  message(FATAL_ERROR "QUILLMAR_WEBHOOK_HOSTS must name two hosts, not '${QUILLMAR_WEBHOOK_HOSTS}'")
endif()
foreach(webhook_host ${QUILLMAR_WEBHOOK_HOSTS})
  if(NOT webhook_host MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$")
    message(FATAL_ERROR "QUILLMAR_WEBHOOK_HOSTS: '${webhook_host}' is not a lower-case host name")
  endif()
endforeach()
list(GET QUILLMAR_WEBHOOK_HOSTS 0 QUILLMAR_WEBHOOK_HOST_FIRST)
list(GET QUILLMAR_WEBHOOK_HOSTS 1 QUILLMAR_WEBHOOK_HOST_SECOND)
