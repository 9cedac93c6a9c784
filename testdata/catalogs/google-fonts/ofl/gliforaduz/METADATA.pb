name: "Glifora D\303\274z"
designer: "Glifora Test"
license: "OFL"
category: "SANS_SERIF"
date_added: "2024-01-01"
fonts {
  name: "Glifora D\303\274z"
  style: "normal"
  weight: 400
  filename: "GliforaDuz-Regular.ttf"
  post_script_name: "GliforaDuz-Regular"
  full_name: "Glifora D\303\274z Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
