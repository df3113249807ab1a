/*
 * Offers a fixed table of strings twice over: to C++ as inline getters, and to Qt's meta-object
 * system as read-only properties that QML can bind to. A read through either route ends in a
 * getter, which hands back a const QString member filled when the object was constructed. Nothing
 * in the table changes afterwards, so it has no setters and no change signals, and the getters can
 * be called in any order once an object exists. instance() gives C++ a shared table, while the
 * public constructor lets further ones be made. A symbol is spread over a property line, a getter
 * and a field, which have to be kept in step when one is added, renamed or removed.
 */
#pragma once

#include <QObject>
#include <QString>

// Names the characters of the icon font (Font Awesome 4.7). Pages and logic take
// every symbol from here by name; nothing else spells such a character.
class FontAwesomeSymbols : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fa_adjust READ fa_adjust CONSTANT)
    Q_PROPERTY(QString fa_adn READ fa_adn CONSTANT)
    Q_PROPERTY(QString fa_align_center READ fa_align_center CONSTANT)
    Q_PROPERTY(QString fa_align_justify READ fa_align_justify CONSTANT)
    Q_PROPERTY(QString fa_align_left READ fa_align_left CONSTANT)
    Q_PROPERTY(QString fa_align_right READ fa_align_right CONSTANT)
    Q_PROPERTY(QString fa_ambulance READ fa_ambulance CONSTANT)
    Q_PROPERTY(QString fa_anchor READ fa_anchor CONSTANT)
    Q_PROPERTY(QString fa_android READ fa_android CONSTANT)
    Q_PROPERTY(QString fa_angellist READ fa_angellist CONSTANT)
    Q_PROPERTY(QString fa_angle_double_down READ fa_angle_double_down CONSTANT)
    Q_PROPERTY(QString fa_angle_double_left READ fa_angle_double_left CONSTANT)
    Q_PROPERTY(QString fa_angle_double_right READ fa_angle_double_right CONSTANT)
    Q_PROPERTY(QString fa_angle_double_up READ fa_angle_double_up CONSTANT)
    Q_PROPERTY(QString fa_angle_down READ fa_angle_down CONSTANT)
    Q_PROPERTY(QString fa_angle_left READ fa_angle_left CONSTANT)
    Q_PROPERTY(QString fa_angle_right READ fa_angle_right CONSTANT)
    Q_PROPERTY(QString fa_angle_up READ fa_angle_up CONSTANT)
    Q_PROPERTY(QString fa_apple READ fa_apple CONSTANT)
    Q_PROPERTY(QString fa_archive READ fa_archive CONSTANT)
    Q_PROPERTY(QString fa_area_chart READ fa_area_chart CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_down READ fa_arrow_circle_down CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_left READ fa_arrow_circle_left CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_o_down READ fa_arrow_circle_o_down CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_o_left READ fa_arrow_circle_o_left CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_o_right READ fa_arrow_circle_o_right CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_o_up READ fa_arrow_circle_o_up CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_right READ fa_arrow_circle_right CONSTANT)
    Q_PROPERTY(QString fa_arrow_circle_up READ fa_arrow_circle_up CONSTANT)
    Q_PROPERTY(QString fa_arrow_down READ fa_arrow_down CONSTANT)
    Q_PROPERTY(QString fa_arrow_left READ fa_arrow_left CONSTANT)
    Q_PROPERTY(QString fa_arrow_right READ fa_arrow_right CONSTANT)
    Q_PROPERTY(QString fa_arrow_up READ fa_arrow_up CONSTANT)
    Q_PROPERTY(QString fa_arrows READ fa_arrows CONSTANT)
    Q_PROPERTY(QString fa_arrows_alt READ fa_arrows_alt CONSTANT)
    Q_PROPERTY(QString fa_arrows_h READ fa_arrows_h CONSTANT)
    Q_PROPERTY(QString fa_arrows_v READ fa_arrows_v CONSTANT)
    Q_PROPERTY(QString fa_asterisk READ fa_asterisk CONSTANT)
    Q_PROPERTY(QString fa_at READ fa_at CONSTANT)
    Q_PROPERTY(QString fa_automobile READ fa_automobile CONSTANT)
    Q_PROPERTY(QString fa_backward READ fa_backward CONSTANT)
    Q_PROPERTY(QString fa_ban READ fa_ban CONSTANT)
    Q_PROPERTY(QString fa_bank READ fa_bank CONSTANT)
    Q_PROPERTY(QString fa_bar_chart_o READ fa_bar_chart_o CONSTANT)
    Q_PROPERTY(QString fa_barcode READ fa_barcode CONSTANT)
    Q_PROPERTY(QString fa_bars READ fa_bars CONSTANT)
    Q_PROPERTY(QString fa_battery_empty READ fa_battery_empty CONSTANT)
    Q_PROPERTY(QString fa_battery_quarter READ fa_battery_quarter CONSTANT)
    Q_PROPERTY(QString fa_battery_half READ fa_battery_half CONSTANT)
    Q_PROPERTY(QString fa_battery_three_quarters READ fa_battery_three_quarters CONSTANT)
    Q_PROPERTY(QString fa_battery_full READ fa_battery_full CONSTANT)
    Q_PROPERTY(QString fa_beer READ fa_beer CONSTANT)
    Q_PROPERTY(QString fa_behance READ fa_behance CONSTANT)
    Q_PROPERTY(QString fa_behance_square READ fa_behance_square CONSTANT)
    Q_PROPERTY(QString fa_bell READ fa_bell CONSTANT)
    Q_PROPERTY(QString fa_bell_o READ fa_bell_o CONSTANT)
    Q_PROPERTY(QString fa_bell_slash READ fa_bell_slash CONSTANT)
    Q_PROPERTY(QString fa_bell_slash_o READ fa_bell_slash_o CONSTANT)
    Q_PROPERTY(QString fa_bicycle READ fa_bicycle CONSTANT)
    Q_PROPERTY(QString fa_binoculars READ fa_binoculars CONSTANT)
    Q_PROPERTY(QString fa_birthday_cake READ fa_birthday_cake CONSTANT)
    Q_PROPERTY(QString fa_bitbucket READ fa_bitbucket CONSTANT)
    Q_PROPERTY(QString fa_bitbucket_square READ fa_bitbucket_square CONSTANT)
    Q_PROPERTY(QString fa_bitcoin READ fa_bitcoin CONSTANT)
    Q_PROPERTY(QString fa_bold READ fa_bold CONSTANT)
    Q_PROPERTY(QString fa_bolt READ fa_bolt CONSTANT)
    Q_PROPERTY(QString fa_bomb READ fa_bomb CONSTANT)
    Q_PROPERTY(QString fa_book READ fa_book CONSTANT)
    Q_PROPERTY(QString fa_bookmark READ fa_bookmark CONSTANT)
    Q_PROPERTY(QString fa_bookmark_o READ fa_bookmark_o CONSTANT)
    Q_PROPERTY(QString fa_briefcase READ fa_briefcase CONSTANT)
    Q_PROPERTY(QString fa_btc READ fa_btc CONSTANT)
    Q_PROPERTY(QString fa_bug READ fa_bug CONSTANT)
    Q_PROPERTY(QString fa_building READ fa_building CONSTANT)
    Q_PROPERTY(QString fa_building_o READ fa_building_o CONSTANT)
    Q_PROPERTY(QString fa_bullhorn READ fa_bullhorn CONSTANT)
    Q_PROPERTY(QString fa_bullseye READ fa_bullseye CONSTANT)
    Q_PROPERTY(QString $fa_bus READ fa_bus CONSTANT)
    Q_PROPERTY(QString fa_cab READ fa_cab CONSTANT)
    Q_PROPERTY(QString $fa_calculator READ fa_calculator CONSTANT)
    Q_PROPERTY(QString fa_calendar READ fa_calendar CONSTANT)
    Q_PROPERTY(QString fa_calendar_o READ fa_calendar_o CONSTANT)
    Q_PROPERTY(QString fa_camera READ fa_camera CONSTANT)
    Q_PROPERTY(QString fa_camera_retro READ fa_camera_retro CONSTANT)
    Q_PROPERTY(QString fa_car READ fa_car CONSTANT)
    Q_PROPERTY(QString fa_caret_down READ fa_caret_down CONSTANT)
    Q_PROPERTY(QString fa_caret_left READ fa_caret_left CONSTANT)
    Q_PROPERTY(QString fa_caret_right READ fa_caret_right CONSTANT)
    Q_PROPERTY(QString fa_caret_square_o_down READ fa_caret_square_o_down CONSTANT)
    Q_PROPERTY(QString fa_caret_square_o_left READ fa_caret_square_o_left CONSTANT)
    Q_PROPERTY(QString fa_caret_square_o_right READ fa_caret_square_o_right CONSTANT)
    Q_PROPERTY(QString fa_caret_square_o_up READ fa_caret_square_o_up CONSTANT)
    Q_PROPERTY(QString fa_caret_up READ fa_caret_up CONSTANT)
    Q_PROPERTY(QString fa_cc READ fa_cc CONSTANT)
    Q_PROPERTY(QString fa_cc_amex READ fa_cc_amex CONSTANT)
    Q_PROPERTY(QString fa_cc_discover READ fa_cc_discover CONSTANT)
    Q_PROPERTY(QString fa_cc_mastercard READ fa_cc_mastercard CONSTANT)
    Q_PROPERTY(QString fa_cc_paypal READ fa_cc_paypal CONSTANT)
    Q_PROPERTY(QString fa_cc_stripe READ fa_cc_stripe CONSTANT)
    Q_PROPERTY(QString fa_cc_visa READ fa_cc_visa CONSTANT)
    Q_PROPERTY(QString fa_certificate READ fa_certificate CONSTANT)
    Q_PROPERTY(QString fa_chain READ fa_chain CONSTANT)
    Q_PROPERTY(QString fa_chain_broken READ fa_chain_broken CONSTANT)
    Q_PROPERTY(QString fa_check READ fa_check CONSTANT)
    Q_PROPERTY(QString fa_check_circle READ fa_check_circle CONSTANT)
    Q_PROPERTY(QString fa_check_circle_o READ fa_check_circle_o CONSTANT)
    Q_PROPERTY(QString fa_check_square READ fa_check_square CONSTANT)
    Q_PROPERTY(QString fa_check_square_o READ fa_check_square_o CONSTANT)
    Q_PROPERTY(QString fa_chevron_circle_down READ fa_chevron_circle_down CONSTANT)
    Q_PROPERTY(QString fa_chevron_circle_left READ fa_chevron_circle_left CONSTANT)
    Q_PROPERTY(QString fa_chevron_circle_right READ fa_chevron_circle_right CONSTANT)
    Q_PROPERTY(QString fa_chevron_circle_up READ fa_chevron_circle_up CONSTANT)
    Q_PROPERTY(QString fa_chevron_down READ fa_chevron_down CONSTANT)
    Q_PROPERTY(QString fa_chevron_left READ fa_chevron_left CONSTANT)
    Q_PROPERTY(QString fa_chevron_right READ fa_chevron_right CONSTANT)
    Q_PROPERTY(QString fa_chevron_up READ fa_chevron_up CONSTANT)
    Q_PROPERTY(QString fa_child READ fa_child CONSTANT)
    Q_PROPERTY(QString fa_circle READ fa_circle CONSTANT)
    Q_PROPERTY(QString fa_circle_o READ fa_circle_o CONSTANT)
    Q_PROPERTY(QString fa_circle_o_notch READ fa_circle_o_notch CONSTANT)
    Q_PROPERTY(QString fa_circle_thin READ fa_circle_thin CONSTANT)
    Q_PROPERTY(QString fa_clipboard READ fa_clipboard CONSTANT)
    Q_PROPERTY(QString fa_clock_o READ fa_clock_o CONSTANT)
    Q_PROPERTY(QString fa_cloud READ fa_cloud CONSTANT)
    Q_PROPERTY(QString fa_cloud_download READ fa_cloud_download CONSTANT)
    Q_PROPERTY(QString fa_cloud_upload READ fa_cloud_upload CONSTANT)
    Q_PROPERTY(QString fa_cny READ fa_cny CONSTANT)
    Q_PROPERTY(QString fa_code READ fa_code CONSTANT)
    Q_PROPERTY(QString fa_code_fork READ fa_code_fork CONSTANT)
    Q_PROPERTY(QString fa_codepen READ fa_codepen CONSTANT)
    Q_PROPERTY(QString fa_coffee READ fa_coffee CONSTANT)
    Q_PROPERTY(QString fa_cog READ fa_cog CONSTANT)
    Q_PROPERTY(QString fa_cogs READ fa_cogs CONSTANT)
    Q_PROPERTY(QString fa_columns READ fa_columns CONSTANT)
    Q_PROPERTY(QString fa_comment READ fa_comment CONSTANT)
    Q_PROPERTY(QString fa_comment_o READ fa_comment_o CONSTANT)
    Q_PROPERTY(QString fa_comments READ fa_comments CONSTANT)
    Q_PROPERTY(QString fa_comments_o READ fa_comments_o CONSTANT)
    Q_PROPERTY(QString fa_compass READ fa_compass CONSTANT)
    Q_PROPERTY(QString fa_compress READ fa_compress CONSTANT)
    Q_PROPERTY(QString fa_copy READ fa_copy CONSTANT)
    Q_PROPERTY(QString fa_copyright READ fa_copyright CONSTANT)
    Q_PROPERTY(QString fa_credit_card READ fa_credit_card CONSTANT)
    Q_PROPERTY(QString fa_crop READ fa_crop CONSTANT)
    Q_PROPERTY(QString fa_crosshairs READ fa_crosshairs CONSTANT)
    Q_PROPERTY(QString fa_css3 READ fa_css3 CONSTANT)
    Q_PROPERTY(QString fa_cube READ fa_cube CONSTANT)
    Q_PROPERTY(QString fa_cubes READ fa_cubes CONSTANT)
    Q_PROPERTY(QString fa_cut READ fa_cut CONSTANT)
    Q_PROPERTY(QString fa_cutlery READ fa_cutlery CONSTANT)
    Q_PROPERTY(QString fa_dashboard READ fa_dashboard CONSTANT)
    Q_PROPERTY(QString fa_database READ fa_database CONSTANT)
    Q_PROPERTY(QString fa_dedent READ fa_dedent CONSTANT)
    Q_PROPERTY(QString fa_delicious READ fa_delicious CONSTANT)
    Q_PROPERTY(QString fa_desktop READ fa_desktop CONSTANT)
    Q_PROPERTY(QString fa_deviantart READ fa_deviantart CONSTANT)
    Q_PROPERTY(QString fa_digg READ fa_digg CONSTANT)
    Q_PROPERTY(QString fa_dollar READ fa_dollar CONSTANT)
    Q_PROPERTY(QString fa_dot_circle_o READ fa_dot_circle_o CONSTANT)
    Q_PROPERTY(QString fa_download READ fa_download CONSTANT)
    Q_PROPERTY(QString fa_dribbble READ fa_dribbble CONSTANT)
    Q_PROPERTY(QString fa_dropbox READ fa_dropbox CONSTANT)
    Q_PROPERTY(QString fa_drupal READ fa_drupal CONSTANT)
    Q_PROPERTY(QString fa_edit READ fa_edit CONSTANT)
    Q_PROPERTY(QString fa_eject READ fa_eject CONSTANT)
    Q_PROPERTY(QString fa_ellipsis_h READ fa_ellipsis_h CONSTANT)
    Q_PROPERTY(QString fa_ellipsis_v READ fa_ellipsis_v CONSTANT)
    Q_PROPERTY(QString fa_empire READ fa_empire CONSTANT)
    Q_PROPERTY(QString fa_envelope READ fa_envelope CONSTANT)
    Q_PROPERTY(QString fa_envelope_o READ fa_envelope_o CONSTANT)
    Q_PROPERTY(QString fa_envelope_square READ fa_envelope_square CONSTANT)
    Q_PROPERTY(QString fa_eraser READ fa_eraser CONSTANT)
    Q_PROPERTY(QString fa_eur READ fa_eur CONSTANT)
    Q_PROPERTY(QString fa_euro READ fa_euro CONSTANT)
    Q_PROPERTY(QString fa_exchange READ fa_exchange CONSTANT)
    Q_PROPERTY(QString fa_exclamation READ fa_exclamation CONSTANT)
    Q_PROPERTY(QString fa_exclamation_circle READ fa_exclamation_circle CONSTANT)
    Q_PROPERTY(QString fa_exclamation_triangle READ fa_exclamation_triangle CONSTANT)
    Q_PROPERTY(QString fa_expand READ fa_expand CONSTANT)
    Q_PROPERTY(QString fa_external_link READ fa_external_link CONSTANT)
    Q_PROPERTY(QString fa_external_link_square READ fa_external_link_square CONSTANT)
    Q_PROPERTY(QString fa_eye READ fa_eye CONSTANT)
    Q_PROPERTY(QString fa_eye_slash READ fa_eye_slash CONSTANT)
    Q_PROPERTY(QString fa_eyedropper READ fa_eyedropper CONSTANT)
    Q_PROPERTY(QString fa_facebook READ fa_facebook CONSTANT)
    Q_PROPERTY(QString fa_facebook_square READ fa_facebook_square CONSTANT)
    Q_PROPERTY(QString fa_fast_backward READ fa_fast_backward CONSTANT)
    Q_PROPERTY(QString fa_fast_forward READ fa_fast_forward CONSTANT)
    Q_PROPERTY(QString fa_fax READ fa_fax CONSTANT)
    Q_PROPERTY(QString fa_female READ fa_female CONSTANT)
    Q_PROPERTY(QString fa_fighter_jet READ fa_fighter_jet CONSTANT)
    Q_PROPERTY(QString fa_file READ fa_file CONSTANT)
    Q_PROPERTY(QString fa_file_archive_o READ fa_file_archive_o CONSTANT)
    Q_PROPERTY(QString fa_file_audio_o READ fa_file_audio_o CONSTANT)
    Q_PROPERTY(QString fa_file_code_o READ fa_file_code_o CONSTANT)
    Q_PROPERTY(QString fa_file_excel_o READ fa_file_excel_o CONSTANT)
    Q_PROPERTY(QString fa_file_image_o READ fa_file_image_o CONSTANT)
    Q_PROPERTY(QString fa_file_movie_o READ fa_file_movie_o CONSTANT)
    Q_PROPERTY(QString fa_file_o READ fa_file_o CONSTANT)
    Q_PROPERTY(QString fa_file_pdf_o READ fa_file_pdf_o CONSTANT)
    Q_PROPERTY(QString fa_file_photo_o READ fa_file_photo_o CONSTANT)
    Q_PROPERTY(QString fa_file_picture_o READ fa_file_picture_o CONSTANT)
    Q_PROPERTY(QString fa_file_powerpoint_o READ fa_file_powerpoint_o CONSTANT)
    Q_PROPERTY(QString fa_file_sound_o READ fa_file_sound_o CONSTANT)
    Q_PROPERTY(QString fa_file_text READ fa_file_text CONSTANT)
    Q_PROPERTY(QString fa_file_text_o READ fa_file_text_o CONSTANT)
    Q_PROPERTY(QString fa_file_video_o READ fa_file_video_o CONSTANT)
    Q_PROPERTY(QString fa_file_word_o READ fa_file_word_o CONSTANT)
    Q_PROPERTY(QString fa_file_zip_o READ fa_file_zip_o CONSTANT)
    Q_PROPERTY(QString fa_files_o READ fa_files_o CONSTANT)
    Q_PROPERTY(QString fa_film READ fa_film CONSTANT)
    Q_PROPERTY(QString fa_filter READ fa_filter CONSTANT)
    Q_PROPERTY(QString fa_fire READ fa_fire CONSTANT)
    Q_PROPERTY(QString fa_fire_extinguisher READ fa_fire_extinguisher CONSTANT)
    Q_PROPERTY(QString fa_flag READ fa_flag CONSTANT)
    Q_PROPERTY(QString fa_flag_checkered READ fa_flag_checkered CONSTANT)
    Q_PROPERTY(QString fa_flag_o READ fa_flag_o CONSTANT)
    Q_PROPERTY(QString fa_flash READ fa_flash CONSTANT)
    Q_PROPERTY(QString fa_flask READ fa_flask CONSTANT)
    Q_PROPERTY(QString fa_flickr READ fa_flickr CONSTANT)
    Q_PROPERTY(QString fa_floppy_o READ fa_floppy_o CONSTANT)
    Q_PROPERTY(QString fa_folder READ fa_folder CONSTANT)
    Q_PROPERTY(QString fa_folder_o READ fa_folder_o CONSTANT)
    Q_PROPERTY(QString fa_folder_open READ fa_folder_open CONSTANT)
    Q_PROPERTY(QString fa_folder_open_o READ fa_folder_open_o CONSTANT)
    Q_PROPERTY(QString fa_font READ fa_font CONSTANT)
    Q_PROPERTY(QString fa_forward READ fa_forward CONSTANT)
    Q_PROPERTY(QString fa_foursquare READ fa_foursquare CONSTANT)
    Q_PROPERTY(QString fa_frown_o READ fa_frown_o CONSTANT)
    Q_PROPERTY(QString fa_futbol_o READ fa_futbol_o CONSTANT)
    Q_PROPERTY(QString fa_gamepad READ fa_gamepad CONSTANT)
    Q_PROPERTY(QString fa_gavel READ fa_gavel CONSTANT)
    Q_PROPERTY(QString fa_gbp READ fa_gbp CONSTANT)
    Q_PROPERTY(QString fa_ge READ fa_ge CONSTANT)
    Q_PROPERTY(QString fa_gear READ fa_gear CONSTANT)
    Q_PROPERTY(QString fa_gears READ fa_gears CONSTANT)
    Q_PROPERTY(QString fa_gift READ fa_gift CONSTANT)
    Q_PROPERTY(QString fa_git READ fa_git CONSTANT)
    Q_PROPERTY(QString fa_git_square READ fa_git_square CONSTANT)
    Q_PROPERTY(QString fa_github READ fa_github CONSTANT)
    Q_PROPERTY(QString fa_github_alt READ fa_github_alt CONSTANT)
    Q_PROPERTY(QString fa_github_square READ fa_github_square CONSTANT)
    Q_PROPERTY(QString fa_gittip READ fa_gittip CONSTANT)
    Q_PROPERTY(QString fa_glass READ fa_glass CONSTANT)
    Q_PROPERTY(QString fa_globe READ fa_globe CONSTANT)
    Q_PROPERTY(QString fa_google READ fa_google CONSTANT)
    Q_PROPERTY(QString fa_google_plus READ fa_google_plus CONSTANT)
    Q_PROPERTY(QString fa_google_plus_square READ fa_google_plus_square CONSTANT)
    Q_PROPERTY(QString fa_google_wallet READ fa_google_wallet CONSTANT)
    Q_PROPERTY(QString fa_graduation_cap READ fa_graduation_cap CONSTANT)
    Q_PROPERTY(QString fa_group READ fa_group CONSTANT)
    Q_PROPERTY(QString fa_h_square READ fa_h_square CONSTANT)
    Q_PROPERTY(QString fa_hacker_news READ fa_hacker_news CONSTANT)
    Q_PROPERTY(QString fa_hand_o_down READ fa_hand_o_down CONSTANT)
    Q_PROPERTY(QString fa_hand_o_left READ fa_hand_o_left CONSTANT)
    Q_PROPERTY(QString fa_hand_o_right READ fa_hand_o_right CONSTANT)
    Q_PROPERTY(QString fa_hand_o_up READ fa_hand_o_up CONSTANT)
    Q_PROPERTY(QString fa_hand_rock_o READ fa_hand_rock_o CONSTANT)
    Q_PROPERTY(QString fa_hdd_o READ fa_hdd_o CONSTANT)
    Q_PROPERTY(QString fa_header READ fa_header CONSTANT)
    Q_PROPERTY(QString fa_headphones READ fa_headphones CONSTANT)
    Q_PROPERTY(QString fa_heart READ fa_heart CONSTANT)
    Q_PROPERTY(QString fa_heart_o READ fa_heart_o CONSTANT)
    Q_PROPERTY(QString fa_history READ fa_history CONSTANT)
    Q_PROPERTY(QString fa_home READ fa_home CONSTANT)
    Q_PROPERTY(QString fa_hospital_o READ fa_hospital_o CONSTANT)
    Q_PROPERTY(QString fa_html5 READ fa_html5 CONSTANT)
    Q_PROPERTY(QString fa_ils READ fa_ils CONSTANT)
    Q_PROPERTY(QString fa_image READ fa_image CONSTANT)
    Q_PROPERTY(QString fa_inbox READ fa_inbox CONSTANT)
    Q_PROPERTY(QString fa_indent READ fa_indent CONSTANT)
    Q_PROPERTY(QString fa_info READ fa_info CONSTANT)
    Q_PROPERTY(QString fa_info_circle READ fa_info_circle CONSTANT)
    Q_PROPERTY(QString fa_inr READ fa_inr CONSTANT)
    Q_PROPERTY(QString fa_instagram READ fa_instagram CONSTANT)
    Q_PROPERTY(QString fa_institution READ fa_institution CONSTANT)
    Q_PROPERTY(QString fa_ioxhost READ fa_ioxhost CONSTANT)
    Q_PROPERTY(QString fa_italic READ fa_italic CONSTANT)
    Q_PROPERTY(QString fa_joomla READ fa_joomla CONSTANT)
    Q_PROPERTY(QString fa_jpy READ fa_jpy CONSTANT)
    Q_PROPERTY(QString fa_jsfiddle READ fa_jsfiddle CONSTANT)
    Q_PROPERTY(QString fa_key READ fa_key CONSTANT)
    Q_PROPERTY(QString fa_keyboard_o READ fa_keyboard_o CONSTANT)
    Q_PROPERTY(QString fa_krw READ fa_krw CONSTANT)
    Q_PROPERTY(QString fa_language READ fa_language CONSTANT)
    Q_PROPERTY(QString fa_laptop READ fa_laptop CONSTANT)
    Q_PROPERTY(QString fa_lastfm READ fa_lastfm CONSTANT)
    Q_PROPERTY(QString fa_lastfm_square READ fa_lastfm_square CONSTANT)
    Q_PROPERTY(QString fa_leaf READ fa_leaf CONSTANT)
    Q_PROPERTY(QString fa_legal READ fa_legal CONSTANT)
    Q_PROPERTY(QString fa_lemon_o READ fa_lemon_o CONSTANT)
    Q_PROPERTY(QString fa_level_down READ fa_level_down CONSTANT)
    Q_PROPERTY(QString fa_level_up READ fa_level_up CONSTANT)
    Q_PROPERTY(QString fa_life_bouy READ fa_life_bouy CONSTANT)
    Q_PROPERTY(QString fa_life_buoy READ fa_life_buoy CONSTANT)
    Q_PROPERTY(QString fa_life_ring READ fa_life_ring CONSTANT)
    Q_PROPERTY(QString fa_life_saver READ fa_life_saver CONSTANT)
    Q_PROPERTY(QString fa_lightbulb_o READ fa_lightbulb_o CONSTANT)
    Q_PROPERTY(QString fa_line_chart READ fa_line_chart CONSTANT)
    Q_PROPERTY(QString fa_link READ fa_link CONSTANT)
    Q_PROPERTY(QString fa_linkedin READ fa_linkedin CONSTANT)
    Q_PROPERTY(QString fa_linkedin_square READ fa_linkedin_square CONSTANT)
    Q_PROPERTY(QString fa_linux READ fa_linux CONSTANT)
    Q_PROPERTY(QString fa_list READ fa_list CONSTANT)
    Q_PROPERTY(QString fa_list_alt READ fa_list_alt CONSTANT)
    Q_PROPERTY(QString fa_list_ol READ fa_list_ol CONSTANT)
    Q_PROPERTY(QString fa_list_ul READ fa_list_ul CONSTANT)
    Q_PROPERTY(QString fa_location_arrow READ fa_location_arrow CONSTANT)
    Q_PROPERTY(QString fa_lock READ fa_lock CONSTANT)
    Q_PROPERTY(QString fa_long_arrow_down READ fa_long_arrow_down CONSTANT)
    Q_PROPERTY(QString fa_long_arrow_left READ fa_long_arrow_left CONSTANT)
    Q_PROPERTY(QString fa_long_arrow_right READ fa_long_arrow_right CONSTANT)
    Q_PROPERTY(QString fa_long_arrow_up READ fa_long_arrow_up CONSTANT)
    Q_PROPERTY(QString fa_magic READ fa_magic CONSTANT)
    Q_PROPERTY(QString fa_magnet READ fa_magnet CONSTANT)
    Q_PROPERTY(QString fa_mail_forward READ fa_mail_forward CONSTANT)
    Q_PROPERTY(QString fa_mail_reply READ fa_mail_reply CONSTANT)
    Q_PROPERTY(QString fa_mail_reply_all READ fa_mail_reply_all CONSTANT)
    Q_PROPERTY(QString fa_male READ fa_male CONSTANT)
    Q_PROPERTY(QString fa_map READ fa_map CONSTANT)
    Q_PROPERTY(QString fa_map_marker READ fa_map_marker CONSTANT)
    Q_PROPERTY(QString fa_map_o READ fa_map_o CONSTANT)
    Q_PROPERTY(QString fa_map_pin READ fa_map_pin CONSTANT)
    Q_PROPERTY(QString fa_map_signs READ fa_map_signs CONSTANT)
    Q_PROPERTY(QString fa_maxcdn READ fa_maxcdn CONSTANT)
    Q_PROPERTY(QString fa_meanpath READ fa_meanpath CONSTANT)
    Q_PROPERTY(QString fa_medkit READ fa_medkit CONSTANT)
    Q_PROPERTY(QString fa_meh_o READ fa_meh_o CONSTANT)
    Q_PROPERTY(QString fa_microphone READ fa_microphone CONSTANT)
    Q_PROPERTY(QString fa_microphone_slash READ fa_microphone_slash CONSTANT)
    Q_PROPERTY(QString fa_minus READ fa_minus CONSTANT)
    Q_PROPERTY(QString fa_minus_circle READ fa_minus_circle CONSTANT)
    Q_PROPERTY(QString fa_minus_square READ fa_minus_square CONSTANT)
    Q_PROPERTY(QString fa_minus_square_o READ fa_minus_square_o CONSTANT)
    Q_PROPERTY(QString fa_mobile READ fa_mobile CONSTANT)
    Q_PROPERTY(QString fa_mobile_phone READ fa_mobile_phone CONSTANT)
    Q_PROPERTY(QString fa_motorcycle READ fa_motorcycle CONSTANT)
    Q_PROPERTY(QString fa_money READ fa_money CONSTANT)
    Q_PROPERTY(QString fa_moon_o READ fa_moon_o CONSTANT)
    Q_PROPERTY(QString fa_mortar_board READ fa_mortar_board CONSTANT)
    Q_PROPERTY(QString fa_music READ fa_music CONSTANT)
    Q_PROPERTY(QString fa_navicon READ fa_navicon CONSTANT)
    Q_PROPERTY(QString fa_newspaper_o READ fa_newspaper_o CONSTANT)
    Q_PROPERTY(QString fa_openid READ fa_openid CONSTANT)
    Q_PROPERTY(QString fa_outdent READ fa_outdent CONSTANT)
    Q_PROPERTY(QString fa_pagelines READ fa_pagelines CONSTANT)
    Q_PROPERTY(QString fa_paint_brush READ fa_paint_brush CONSTANT)
    Q_PROPERTY(QString fa_paper_plane READ fa_paper_plane CONSTANT)
    Q_PROPERTY(QString fa_paper_plane_o READ fa_paper_plane_o CONSTANT)
    Q_PROPERTY(QString fa_paperclip READ fa_paperclip CONSTANT)
    Q_PROPERTY(QString fa_paragraph READ fa_paragraph CONSTANT)
    Q_PROPERTY(QString fa_paste READ fa_paste CONSTANT)
    Q_PROPERTY(QString fa_pause READ fa_pause CONSTANT)
    Q_PROPERTY(QString fa_paw READ fa_paw CONSTANT)
    Q_PROPERTY(QString fa_paypal READ fa_paypal CONSTANT)
    Q_PROPERTY(QString fa_pencil READ fa_pencil CONSTANT)
    Q_PROPERTY(QString fa_pencil_square READ fa_pencil_square CONSTANT)
    Q_PROPERTY(QString fa_pencil_square_o READ fa_pencil_square_o CONSTANT)
    Q_PROPERTY(QString fa_phone READ fa_phone CONSTANT)
    Q_PROPERTY(QString fa_phone_square READ fa_phone_square CONSTANT)
    Q_PROPERTY(QString fa_photo READ fa_photo CONSTANT)
    Q_PROPERTY(QString fa_picture_o READ fa_picture_o CONSTANT)
    Q_PROPERTY(QString fa_pie_chart READ fa_pie_chart CONSTANT)
    Q_PROPERTY(QString fa_pied_piper READ fa_pied_piper CONSTANT)
    Q_PROPERTY(QString fa_pied_piper_alt READ fa_pied_piper_alt CONSTANT)
    Q_PROPERTY(QString fa_pinterest READ fa_pinterest CONSTANT)
    Q_PROPERTY(QString fa_pinterest_square READ fa_pinterest_square CONSTANT)
    Q_PROPERTY(QString fa_plane READ fa_plane CONSTANT)
    Q_PROPERTY(QString fa_play READ fa_play CONSTANT)
    Q_PROPERTY(QString fa_play_circle READ fa_play_circle CONSTANT)
    Q_PROPERTY(QString fa_play_circle_o READ fa_play_circle_o CONSTANT)
    Q_PROPERTY(QString fa_plug READ fa_plug CONSTANT)
    Q_PROPERTY(QString fa_plus READ fa_plus CONSTANT)
    Q_PROPERTY(QString fa_plus_circle READ fa_plus_circle CONSTANT)
    Q_PROPERTY(QString fa_plus_square READ fa_plus_square CONSTANT)
    Q_PROPERTY(QString fa_plus_square_o READ fa_plus_square_o CONSTANT)
    Q_PROPERTY(QString fa_power_off READ fa_power_off CONSTANT)
    Q_PROPERTY(QString fa_print READ fa_print CONSTANT)
    Q_PROPERTY(QString fa_puzzle_piece READ fa_puzzle_piece CONSTANT)
    Q_PROPERTY(QString fa_qq READ fa_qq CONSTANT)
    Q_PROPERTY(QString fa_qrcode READ fa_qrcode CONSTANT)
    Q_PROPERTY(QString fa_question READ fa_question CONSTANT)
    Q_PROPERTY(QString fa_question_circle READ fa_question_circle CONSTANT)
    Q_PROPERTY(QString fa_quote_left READ fa_quote_left CONSTANT)
    Q_PROPERTY(QString fa_quote_right READ fa_quote_right CONSTANT)
    Q_PROPERTY(QString fa_ra READ fa_ra CONSTANT)
    Q_PROPERTY(QString fa_random READ fa_random CONSTANT)
    Q_PROPERTY(QString fa_rebel READ fa_rebel CONSTANT)
    Q_PROPERTY(QString fa_recycle READ fa_recycle CONSTANT)
    Q_PROPERTY(QString fa_reddit READ fa_reddit CONSTANT)
    Q_PROPERTY(QString fa_reddit_square READ fa_reddit_square CONSTANT)
    Q_PROPERTY(QString fa_refresh READ fa_refresh CONSTANT)
    Q_PROPERTY(QString fa_remove READ fa_remove CONSTANT)
    Q_PROPERTY(QString fa_renren READ fa_renren CONSTANT)
    Q_PROPERTY(QString fa_reorder READ fa_reorder CONSTANT)
    Q_PROPERTY(QString fa_repeat READ fa_repeat CONSTANT)
    Q_PROPERTY(QString fa_reply READ fa_reply CONSTANT)
    Q_PROPERTY(QString fa_reply_all READ fa_reply_all CONSTANT)
    Q_PROPERTY(QString fa_retweet READ fa_retweet CONSTANT)
    Q_PROPERTY(QString fa_rmb READ fa_rmb CONSTANT)
    Q_PROPERTY(QString fa_road READ fa_road CONSTANT)
    Q_PROPERTY(QString fa_rocket READ fa_rocket CONSTANT)
    Q_PROPERTY(QString fa_rotate_left READ fa_rotate_left CONSTANT)
    Q_PROPERTY(QString fa_rotate_right READ fa_rotate_right CONSTANT)
    Q_PROPERTY(QString fa_rouble READ fa_rouble CONSTANT)
    Q_PROPERTY(QString fa_rss READ fa_rss CONSTANT)
    Q_PROPERTY(QString fa_rss_square READ fa_rss_square CONSTANT)
    Q_PROPERTY(QString fa_rub READ fa_rub CONSTANT)
    Q_PROPERTY(QString fa_ruble READ fa_ruble CONSTANT)
    Q_PROPERTY(QString fa_rupee READ fa_rupee CONSTANT)
    Q_PROPERTY(QString fa_save READ fa_save CONSTANT)
    Q_PROPERTY(QString fa_scissors READ fa_scissors CONSTANT)
    Q_PROPERTY(QString fa_search READ fa_search CONSTANT)
    Q_PROPERTY(QString fa_search_minus READ fa_search_minus CONSTANT)
    Q_PROPERTY(QString fa_search_plus READ fa_search_plus CONSTANT)
    Q_PROPERTY(QString fa_send READ fa_send CONSTANT)
    Q_PROPERTY(QString fa_send_o READ fa_send_o CONSTANT)
    Q_PROPERTY(QString fa_share READ fa_share CONSTANT)
    Q_PROPERTY(QString fa_share_alt READ fa_share_alt CONSTANT)
    Q_PROPERTY(QString fa_share_alt_square READ fa_share_alt_square CONSTANT)
    Q_PROPERTY(QString fa_share_square READ fa_share_square CONSTANT)
    Q_PROPERTY(QString fa_share_square_o READ fa_share_square_o CONSTANT)
    Q_PROPERTY(QString fa_shekel READ fa_shekel CONSTANT)
    Q_PROPERTY(QString fa_sheqel READ fa_sheqel CONSTANT)
    Q_PROPERTY(QString fa_shield READ fa_shield CONSTANT)
    Q_PROPERTY(QString fa_shopping_cart READ fa_shopping_cart CONSTANT)
    Q_PROPERTY(QString fa_sign_in READ fa_sign_in CONSTANT)
    Q_PROPERTY(QString fa_sign_out READ fa_sign_out CONSTANT)
    Q_PROPERTY(QString fa_signal READ fa_signal CONSTANT)
    Q_PROPERTY(QString fa_sitemap READ fa_sitemap CONSTANT)
    Q_PROPERTY(QString fa_skype READ fa_skype CONSTANT)
    Q_PROPERTY(QString fa_slack READ fa_slack CONSTANT)
    Q_PROPERTY(QString fa_sliders READ fa_sliders CONSTANT)
    Q_PROPERTY(QString fa_slideshare READ fa_slideshare CONSTANT)
    Q_PROPERTY(QString fa_smile_o READ fa_smile_o CONSTANT)
    Q_PROPERTY(QString fa_soccer_ball_o READ fa_soccer_ball_o CONSTANT)
    Q_PROPERTY(QString fa_sort READ fa_sort CONSTANT)
    Q_PROPERTY(QString fa_sort_alpha_asc READ fa_sort_alpha_asc CONSTANT)
    Q_PROPERTY(QString fa_sort_alpha_desc READ fa_sort_alpha_desc CONSTANT)
    Q_PROPERTY(QString fa_sort_amount_asc READ fa_sort_amount_asc CONSTANT)
    Q_PROPERTY(QString fa_sort_amount_desc READ fa_sort_amount_desc CONSTANT)
    Q_PROPERTY(QString fa_sort_asc READ fa_sort_asc CONSTANT)
    Q_PROPERTY(QString fa_sort_desc READ fa_sort_desc CONSTANT)
    Q_PROPERTY(QString fa_sort_down READ fa_sort_down CONSTANT)
    Q_PROPERTY(QString fa_sort_numeric_asc READ fa_sort_numeric_asc CONSTANT)
    Q_PROPERTY(QString fa_sort_numeric_desc READ fa_sort_numeric_desc CONSTANT)
    Q_PROPERTY(QString fa_sort_up READ fa_sort_up CONSTANT)
    Q_PROPERTY(QString fa_soundcloud READ fa_soundcloud CONSTANT)
    Q_PROPERTY(QString fa_space_shuttle READ fa_space_shuttle CONSTANT)
    Q_PROPERTY(QString fa_spinner READ fa_spinner CONSTANT)
    Q_PROPERTY(QString fa_spoon READ fa_spoon CONSTANT)
    Q_PROPERTY(QString fa_spotify READ fa_spotify CONSTANT)
    Q_PROPERTY(QString fa_square READ fa_square CONSTANT)
    Q_PROPERTY(QString fa_square_o READ fa_square_o CONSTANT)
    Q_PROPERTY(QString fa_stack_exchange READ fa_stack_exchange CONSTANT)
    Q_PROPERTY(QString fa_stack_overflow READ fa_stack_overflow CONSTANT)
    Q_PROPERTY(QString fa_star READ fa_star CONSTANT)
    Q_PROPERTY(QString fa_star_half READ fa_star_half CONSTANT)
    Q_PROPERTY(QString fa_star_half_empty READ fa_star_half_empty CONSTANT)
    Q_PROPERTY(QString fa_star_half_full READ fa_star_half_full CONSTANT)
    Q_PROPERTY(QString fa_star_half_o READ fa_star_half_o CONSTANT)
    Q_PROPERTY(QString fa_star_o READ fa_star_o CONSTANT)
    Q_PROPERTY(QString fa_steam READ fa_steam CONSTANT)
    Q_PROPERTY(QString fa_steam_square READ fa_steam_square CONSTANT)
    Q_PROPERTY(QString fa_step_backward READ fa_step_backward CONSTANT)
    Q_PROPERTY(QString fa_step_forward READ fa_step_forward CONSTANT)
    Q_PROPERTY(QString fa_stethoscope READ fa_stethoscope CONSTANT)
    Q_PROPERTY(QString fa_stop READ fa_stop CONSTANT)
    Q_PROPERTY(QString fa_strikethrough READ fa_strikethrough CONSTANT)
    Q_PROPERTY(QString fa_stumbleupon READ fa_stumbleupon CONSTANT)
    Q_PROPERTY(QString fa_stumbleupon_circle READ fa_stumbleupon_circle CONSTANT)
    Q_PROPERTY(QString fa_subscript READ fa_subscript CONSTANT)
    Q_PROPERTY(QString fa_suitcase READ fa_suitcase CONSTANT)
    Q_PROPERTY(QString fa_sun_o READ fa_sun_o CONSTANT)
    Q_PROPERTY(QString fa_superscript READ fa_superscript CONSTANT)
    Q_PROPERTY(QString fa_support READ fa_support CONSTANT)
    Q_PROPERTY(QString fa_table READ fa_table CONSTANT)
    Q_PROPERTY(QString fa_tablet READ fa_tablet CONSTANT)
    Q_PROPERTY(QString fa_tachometer READ fa_tachometer CONSTANT)
    Q_PROPERTY(QString fa_tag READ fa_tag CONSTANT)
    Q_PROPERTY(QString fa_tags READ fa_tags CONSTANT)
    Q_PROPERTY(QString fa_tasks READ fa_tasks CONSTANT)
    Q_PROPERTY(QString fa_taxi READ fa_taxi CONSTANT)
    Q_PROPERTY(QString fa_tencent_weibo READ fa_tencent_weibo CONSTANT)
    Q_PROPERTY(QString fa_terminal READ fa_terminal CONSTANT)
    Q_PROPERTY(QString fa_text_height READ fa_text_height CONSTANT)
    Q_PROPERTY(QString fa_text_width READ fa_text_width CONSTANT)
    Q_PROPERTY(QString fa_th READ fa_th CONSTANT)
    Q_PROPERTY(QString fa_th_large READ fa_th_large CONSTANT)
    Q_PROPERTY(QString fa_th_list READ fa_th_list CONSTANT)
    Q_PROPERTY(QString fa_thumb_tack READ fa_thumb_tack CONSTANT)
    Q_PROPERTY(QString fa_thumbs_down READ fa_thumbs_down CONSTANT)
    Q_PROPERTY(QString fa_thumbs_o_down READ fa_thumbs_o_down CONSTANT)
    Q_PROPERTY(QString fa_thumbs_o_up READ fa_thumbs_o_up CONSTANT)
    Q_PROPERTY(QString fa_thumbs_up READ fa_thumbs_up CONSTANT)
    Q_PROPERTY(QString fa_ticket READ fa_ticket CONSTANT)
    Q_PROPERTY(QString fa_times READ fa_times CONSTANT)
    Q_PROPERTY(QString fa_times_circle READ fa_times_circle CONSTANT)
    Q_PROPERTY(QString fa_times_circle_o READ fa_times_circle_o CONSTANT)
    Q_PROPERTY(QString fa_tint READ fa_tint CONSTANT)
    Q_PROPERTY(QString fa_toggle_down READ fa_toggle_down CONSTANT)
    Q_PROPERTY(QString fa_toggle_left READ fa_toggle_left CONSTANT)
    Q_PROPERTY(QString fa_toggle_off READ fa_toggle_off CONSTANT)
    Q_PROPERTY(QString fa_toggle_on READ fa_toggle_on CONSTANT)
    Q_PROPERTY(QString fa_toggle_right READ fa_toggle_right CONSTANT)
    Q_PROPERTY(QString fa_toggle_up READ fa_toggle_up CONSTANT)
    Q_PROPERTY(QString fa_trash READ fa_trash CONSTANT)
    Q_PROPERTY(QString fa_trash_o READ fa_trash_o CONSTANT)
    Q_PROPERTY(QString fa_tree READ fa_tree CONSTANT)
    Q_PROPERTY(QString fa_trello READ fa_trello CONSTANT)
    Q_PROPERTY(QString fa_trophy READ fa_trophy CONSTANT)
    Q_PROPERTY(QString fa_truck READ fa_truck CONSTANT)
    Q_PROPERTY(QString fa_try READ fa_try CONSTANT)
    Q_PROPERTY(QString fa_tty READ fa_tty CONSTANT)
    Q_PROPERTY(QString fa_tumblr READ fa_tumblr CONSTANT)
    Q_PROPERTY(QString fa_tumblr_square READ fa_tumblr_square CONSTANT)
    Q_PROPERTY(QString fa_turkish_lira READ fa_turkish_lira CONSTANT)
    Q_PROPERTY(QString fa_twitch READ fa_twitch CONSTANT)
    Q_PROPERTY(QString fa_twitter READ fa_twitter CONSTANT)
    Q_PROPERTY(QString fa_twitter_square READ fa_twitter_square CONSTANT)
    Q_PROPERTY(QString fa_umbrella READ fa_umbrella CONSTANT)
    Q_PROPERTY(QString fa_underline READ fa_underline CONSTANT)
    Q_PROPERTY(QString fa_undo READ fa_undo CONSTANT)
    Q_PROPERTY(QString fa_university READ fa_university CONSTANT)
    Q_PROPERTY(QString fa_unlink READ fa_unlink CONSTANT)
    Q_PROPERTY(QString fa_unlock READ fa_unlock CONSTANT)
    Q_PROPERTY(QString fa_unlock_alt READ fa_unlock_alt CONSTANT)
    Q_PROPERTY(QString fa_unsorted READ fa_unsorted CONSTANT)
    Q_PROPERTY(QString fa_upload READ fa_upload CONSTANT)
    Q_PROPERTY(QString fa_usd READ fa_usd CONSTANT)
    Q_PROPERTY(QString fa_user READ fa_user CONSTANT)
    Q_PROPERTY(QString fa_user_md READ fa_user_md CONSTANT)
    Q_PROPERTY(QString fa_users READ fa_users CONSTANT)
    Q_PROPERTY(QString fa_video_camera READ fa_video_camera CONSTANT)
    Q_PROPERTY(QString fa_vimeo_square READ fa_vimeo_square CONSTANT)
    Q_PROPERTY(QString fa_vine READ fa_vine CONSTANT)
    Q_PROPERTY(QString fa_vk READ fa_vk CONSTANT)
    Q_PROPERTY(QString fa_volume_down READ fa_volume_down CONSTANT)
    Q_PROPERTY(QString fa_volume_off READ fa_volume_off CONSTANT)
    Q_PROPERTY(QString fa_volume_up READ fa_volume_up CONSTANT)
    Q_PROPERTY(QString fa_warning READ fa_warning CONSTANT)
    Q_PROPERTY(QString fa_wechat READ fa_wechat CONSTANT)
    Q_PROPERTY(QString fa_weibo READ fa_weibo CONSTANT)
    Q_PROPERTY(QString fa_weixin READ fa_weixin CONSTANT)
    Q_PROPERTY(QString fa_wheelchair READ fa_wheelchair CONSTANT)
    Q_PROPERTY(QString fa_wifi READ fa_wifi CONSTANT)
    Q_PROPERTY(QString fa_windows READ fa_windows CONSTANT)
    Q_PROPERTY(QString fa_won READ fa_won CONSTANT)
    Q_PROPERTY(QString fa_wordpress READ fa_wordpress CONSTANT)
    Q_PROPERTY(QString fa_wrench READ fa_wrench CONSTANT)
    Q_PROPERTY(QString fa_xing READ fa_xing CONSTANT)
    Q_PROPERTY(QString fa_xing_square READ fa_xing_square CONSTANT)
    Q_PROPERTY(QString fa_yahoo READ fa_yahoo CONSTANT)
    Q_PROPERTY(QString fa_yelp READ fa_yelp CONSTANT)
    Q_PROPERTY(QString fa_yen READ fa_yen CONSTANT)
    Q_PROPERTY(QString fa_youtube READ fa_youtube CONSTANT)
    Q_PROPERTY(QString fa_youtube_play READ fa_youtube_play CONSTANT)
    Q_PROPERTY(QString fa_youtube_square READ fa_youtube_square CONSTANT)

public:
    // The string fields are const and have no initialisers in this header, so their text has to
    // come from this constructor's initialiser list; an assignment in the body would not compile.
    // A field left out of that list compiles without an error, because QString has a default
    // constructor, and its getter then returns a null string that draws nothing. With the default
    // null parent the caller owns the object; with a parent, Qt deletes it along with that parent.
    // The explicit keyword stops a bare QObject pointer from turning into a table by implicit
    // conversion.
    explicit FontAwesomeSymbols(QObject *parent = nullptr);
    // QObject's destructor is virtual, so deletion through a QObject pointer, which is how a
    // parent removes its children, still ends here and releases the strings. A QString fetched
    // from a getter earlier stays usable after the table is gone, because the copy holds its own
    // reference to the text. A raw pointer to the table does not have that protection.
    ~FontAwesomeSymbols() override;

    // The process-wide table used by the logic; never null.
    static FontAwesomeSymbols *instance();

    // The getters return by value, which is cheap: QString is implicitly shared, so a call copies
    // a pointer and raises a reference count instead of duplicating the text. A caller that edits
    // its copy detaches it and leaves the table as it was. The CONSTANT mark on the properties
    // promises that repeated reads on one object give the same value, and the const fields behind
    // the getters keep that promise. A getter that computed its result from changing state would
    // break it, since QML would not be told to read again.
    QString fa_adjust() const { return m_fa_adjust; }
    QString fa_adn() const { return m_fa_adn; }
    // The align getters give pictures of text alignment and align nothing themselves. An editor
    // button has to pair the symbol with the matching alignment in its own code.
    QString fa_align_center() const { return m_fa_align_center; }
    QString fa_align_justify() const { return m_fa_align_justify; }
    QString fa_align_left() const { return m_fa_align_left; }
    QString fa_align_right() const { return m_fa_align_right; }
    QString fa_ambulance() const { return m_fa_ambulance; }
    QString fa_anchor() const { return m_fa_anchor; }
    QString fa_android() const { return m_fa_android; }
    QString fa_angellist() const { return m_fa_angellist; }
    // A double angle is one character of its own in the font, not the single angle written twice.
    // Using the single one two times would give a wider result with different spacing, and a
    // string of length 2 where callers may expect 1.
    QString fa_angle_double_down() const { return m_fa_angle_double_down; }
    QString fa_angle_double_left() const { return m_fa_angle_double_left; }
    QString fa_angle_double_right() const { return m_fa_angle_double_right; }
    QString fa_angle_double_up() const { return m_fa_angle_double_up; }
    QString fa_angle_down() const { return m_fa_angle_down; }
    QString fa_angle_left() const { return m_fa_angle_left; }
    QString fa_angle_right() const { return m_fa_angle_right; }
    QString fa_angle_up() const { return m_fa_angle_up; }
    QString fa_apple() const { return m_fa_apple; }
    QString fa_archive() const { return m_fa_archive; }
    QString fa_area_chart() const { return m_fa_area_chart; }
    // The font draws the plain arrow circles and the _o ones as separate characters, so swapping
    // one for the other changes the look but not the direction. Both groups cover the same four
    // directions, which lets a caller exchange a whole group without losing one.
    QString fa_arrow_circle_down() const { return m_fa_arrow_circle_down; }
    QString fa_arrow_circle_left() const { return m_fa_arrow_circle_left; }
    QString fa_arrow_circle_o_down() const { return m_fa_arrow_circle_o_down; }
    QString fa_arrow_circle_o_left() const { return m_fa_arrow_circle_o_left; }
    QString fa_arrow_circle_o_right() const { return m_fa_arrow_circle_o_right; }
    QString fa_arrow_circle_o_up() const { return m_fa_arrow_circle_o_up; }
    QString fa_arrow_circle_right() const { return m_fa_arrow_circle_right; }
    QString fa_arrow_circle_up() const { return m_fa_arrow_circle_up; }
    QString fa_arrow_down() const { return m_fa_arrow_down; }
    QString fa_arrow_left() const { return m_fa_arrow_left; }
    QString fa_arrow_right() const { return m_fa_arrow_right; }
    QString fa_arrow_up() const { return m_fa_arrow_up; }
    // These four are separate characters and easy to mix up. In the font fa-arrows points four
    // ways along the axes, fa-arrows-alt points to the corners, fa-arrows-h points left and right,
    // and fa-arrows-v points up and down. A horizontal resize handle therefore takes fa_arrows_h.
    QString fa_arrows() const { return m_fa_arrows; }
    QString fa_arrows_alt() const { return m_fa_arrows_alt; }
    QString fa_arrows_h() const { return m_fa_arrows_h; }
    QString fa_arrows_v() const { return m_fa_arrows_v; }
    QString fa_asterisk() const { return m_fa_asterisk; }
    QString fa_at() const { return m_fa_at; }
    // In Font Awesome fa-automobile is an alias of fa-car, so both names stand for one picture.
    // Here they are two properties with two fields, and nothing in the class ties them together:
    // changing the text of one leaves the other as it was.
    QString fa_automobile() const { return m_fa_automobile; }
    QString fa_backward() const { return m_fa_backward; }
    QString fa_ban() const { return m_fa_ban; }
    // The font gives fa-bank, fa-institution and fa-university the same character. A page that
    // shows two of these names side by side to mean different things shows the same picture twice.
    QString fa_bank() const { return m_fa_bank; }
    // The _o ending does not mark one half of a pair here, as it does for fa_bell_o. Font Awesome
    // 4.7 keeps fa-bar-chart-o as an alias of its fa-bar-chart, so the two names draw the same
    // picture.
    QString fa_bar_chart_o() const { return m_fa_bar_chart_o; }
    QString fa_barcode() const { return m_fa_barcode; }
    // The font draws fa-bars, fa-navicon and fa-reorder with one character. Code that compares
    // symbol strings cannot tell which of these names a value was read through, so the name must
    // not be used to carry meaning.
    QString fa_bars() const { return m_fa_bars; }
    // The battery group is ordered by charge, from empty to full, and not by the alphabet as its
    // neighbours are. The table maps no percentage to a symbol: a caller that shows a charge level
    // has to choose one of these getters itself and decide where one step ends and the next
    // begins.
    QString fa_battery_empty() const { return m_fa_battery_empty; }
    QString fa_battery_quarter() const { return m_fa_battery_quarter; }
    QString fa_battery_half() const { return m_fa_battery_half; }
    QString fa_battery_three_quarters() const { return m_fa_battery_three_quarters; }
    QString fa_battery_full() const { return m_fa_battery_full; }
    QString fa_beer() const { return m_fa_beer; }
    QString fa_behance() const { return m_fa_behance; }
    QString fa_behance_square() const { return m_fa_behance_square; }
    // The bell comes in two independent variations, plain or _o and with or without a slash, which
    // makes four characters. An on/off indicator should switch between two of the same style, for
    // example fa_bell_o and fa_bell_slash_o, so that only the slash changes.
    QString fa_bell() const { return m_fa_bell; }
    QString fa_bell_o() const { return m_fa_bell_o; }
    QString fa_bell_slash() const { return m_fa_bell_slash; }
    QString fa_bell_slash_o() const { return m_fa_bell_slash_o; }
    QString fa_bicycle() const { return m_fa_bicycle; }
    QString fa_binoculars() const { return m_fa_binoculars; }
    QString fa_birthday_cake() const { return m_fa_birthday_cake; }
    QString fa_bitbucket() const { return m_fa_bitbucket; }
    QString fa_bitbucket_square() const { return m_fa_bitbucket_square; }
    // fa-bitcoin and fa-btc are one character in the font, reached here through two separate
    // getters and fields.
    QString fa_bitcoin() const { return m_fa_bitcoin; }
    QString fa_bold() const { return m_fa_bold; }
    // The font treats fa-bolt and fa-flash as the same lightning picture. Neither is related to
    // fa_lightbulb_o, which is a character of its own.
    QString fa_bolt() const { return m_fa_bolt; }
    QString fa_bomb() const { return m_fa_bomb; }
    QString fa_book() const { return m_fa_book; }
    QString fa_bookmark() const { return m_fa_bookmark; }
    QString fa_bookmark_o() const { return m_fa_bookmark_o; }
    QString fa_briefcase() const { return m_fa_briefcase; }
    QString fa_btc() const { return m_fa_btc; }
    QString fa_bug() const { return m_fa_bug; }
    QString fa_building() const { return m_fa_building; }
    QString fa_building_o() const { return m_fa_building_o; }
    QString fa_bullhorn() const { return m_fa_bullhorn; }
    QString fa_bullseye() const { return m_fa_bullseye; }
    QString fa_bus() const { return m_fa_bus; }
    // The font's fa-cab and fa-taxi are aliases, and their picture differs from the one shared by
    // fa-car and fa-automobile. A list offering both car and cab therefore shows two different
    // symbols, while one offering cab and taxi does not.
    QString fa_cab() const { return m_fa_cab; }
    QString fa_calculator() const { return m_fa_calculator; }
    QString fa_calendar() const { return m_fa_calendar; }
    QString fa_calendar_o() const { return m_fa_calendar_o; }
    QString fa_camera() const { return m_fa_camera; }
    QString fa_camera_retro() const { return m_fa_camera_retro; }
    QString fa_car() const { return m_fa_car; }
    // The plain carets are bare triangles, while the caret_square_o ones put the triangle inside a
    // box and are separate characters. An expandable row usually needs two from the same group,
    // such as fa_caret_right when closed and fa_caret_down when open, or its symbol changes style
    // as it opens.
    QString fa_caret_down() const { return m_fa_caret_down; }
    QString fa_caret_left() const { return m_fa_caret_left; }
    QString fa_caret_right() const { return m_fa_caret_right; }
    QString fa_caret_square_o_down() const { return m_fa_caret_square_o_down; }
    QString fa_caret_square_o_left() const { return m_fa_caret_square_o_left; }
    QString fa_caret_square_o_right() const { return m_fa_caret_square_o_right; }
    QString fa_caret_square_o_up() const { return m_fa_caret_square_o_up; }
    QString fa_caret_up() const { return m_fa_caret_up; }
    // The shared prefix misleads here. In the font fa-cc is the captions sign, whereas the names
    // that continue after fa-cc- are payment card marks. For a card of no particular brand the
    // fitting getter is fa_credit_card, not this one.
    QString fa_cc() const { return m_fa_cc; }
    QString fa_cc_amex() const { return m_fa_cc_amex; }
    QString fa_cc_discover() const { return m_fa_cc_discover; }
    QString fa_cc_mastercard() const { return m_fa_cc_mastercard; }
    QString fa_cc_paypal() const { return m_fa_cc_paypal; }
    QString fa_cc_stripe() const { return m_fa_cc_stripe; }
    QString fa_cc_visa() const { return m_fa_cc_visa; }
    QString fa_certificate() const { return m_fa_certificate; }
    // fa-chain and fa-link share one character in the font. The opposite picture, the broken
    // chain, is shared in the same way by fa-chain-broken and fa-unlink, so an insert and remove
    // pair can be built from either set of names.
    QString fa_chain() const { return m_fa_chain; }
    QString fa_chain_broken() const { return m_fa_chain_broken; }
    // A bare tick, a tick in a circle and a tick in a square are separate characters, and the
    // latter two also have an _o form. For a checkbox drawn with symbols, fa_check_square_o
    // matches the empty box fa_square_o in style, so the frame appears to stay put when the tick
    // is toggled.
    QString fa_check() const { return m_fa_check; }
    QString fa_check_circle() const { return m_fa_check_circle; }
    QString fa_check_circle_o() const { return m_fa_check_circle_o; }
    QString fa_check_square() const { return m_fa_check_square; }
    QString fa_check_square_o() const { return m_fa_check_square_o; }
    QString fa_chevron_circle_down() const { return m_fa_chevron_circle_down; }
    QString fa_chevron_circle_left() const { return m_fa_chevron_circle_left; }
    QString fa_chevron_circle_right() const { return m_fa_chevron_circle_right; }
    QString fa_chevron_circle_up() const { return m_fa_chevron_circle_up; }
    QString fa_chevron_down() const { return m_fa_chevron_down; }
    QString fa_chevron_left() const { return m_fa_chevron_left; }
    QString fa_chevron_right() const { return m_fa_chevron_right; }
    QString fa_chevron_up() const { return m_fa_chevron_up; }
    QString fa_child() const { return m_fa_child; }
    // These circles look related but are not interchangeable. In the font fa-circle is filled,
    // fa-circle-o is a ring, fa-circle-thin is a ring with a finer line, and fa-circle-o-notch is
    // a ring with a gap that suits a busy indicator. The getter returns a still character in each
    // case; any turning has to be done by the item that shows it.
    QString fa_circle() const { return m_fa_circle; }
    QString fa_circle_o() const { return m_fa_circle_o; }
    QString fa_circle_o_notch() const { return m_fa_circle_o_notch; }
    QString fa_circle_thin() const { return m_fa_circle_thin; }
    // The font's fa-clipboard and fa-paste are the same character, so the paste action and a
    // clipboard object cannot be told apart by their symbol.
    QString fa_clipboard() const { return m_fa_clipboard; }
    QString fa_clock_o() const { return m_fa_clock_o; }
    QString fa_cloud() const { return m_fa_cloud; }
    QString fa_cloud_download() const { return m_fa_cloud_download; }
    QString fa_cloud_upload() const { return m_fa_cloud_upload; }
    // The font draws fa-cny, fa-jpy, fa-rmb and fa-yen with one character. The symbol alone
    // therefore does not say which currency an amount is in, and a page that can show more than
    // one of them needs a text code beside it.
    QString fa_cny() const { return m_fa_cny; }
    QString fa_code() const { return m_fa_code; }
    QString fa_code_fork() const { return m_fa_code_fork; }
    QString fa_codepen() const { return m_fa_codepen; }
    QString fa_coffee() const { return m_fa_coffee; }
    // fa-cog and fa-gear are aliases in the font, and so are fa-cogs and fa-gears. The single and
    // the plural are different pictures, so replacing fa_cog with fa_gear keeps the look, while
    // replacing it with fa_gears does not.
    QString fa_cog() const { return m_fa_cog; }
    QString fa_cogs() const { return m_fa_cogs; }
    QString fa_columns() const { return m_fa_columns; }
    // Singular and plural are distinct characters, one speech bubble against several, and each has
    // an _o form. The choice does not follow a count by itself: a caller that wants one bubble for
    // a single message and several for more has to switch between the getters.
    QString fa_comment() const { return m_fa_comment; }
    QString fa_comment_o() const { return m_fa_comment_o; }
    QString fa_comments() const { return m_fa_comments; }
    QString fa_comments_o() const { return m_fa_comments_o; }
    QString fa_compass() const { return m_fa_compass; }
    QString fa_compress() const { return m_fa_compress; }
    // In the font fa-copy is an alias of fa-files-o, the picture of two sheets. It is not the same
    // as fa_copyright next to it, although the names start alike.
    QString fa_copy() const { return m_fa_copy; }
    QString fa_copyright() const { return m_fa_copyright; }
    QString fa_credit_card() const { return m_fa_credit_card; }
    QString fa_crop() const { return m_fa_crop; }
    QString fa_crosshairs() const { return m_fa_crosshairs; }
    QString fa_css3() const { return m_fa_css3; }
    QString fa_cube() const { return m_fa_cube; }
    QString fa_cubes() const { return m_fa_cubes; }
    // fa-cut and fa-scissors name one character in the font. fa_crop is a different picture, so an
    // image editor can show both actions without a clash.
    QString fa_cut() const { return m_fa_cut; }
    QString fa_cutlery() const { return m_fa_cutlery; }
    // The font's fa-dashboard is an alias of fa-tachometer and shows a gauge.
    QString fa_dashboard() const { return m_fa_dashboard; }
    QString fa_database() const { return m_fa_database; }
    // fa-dedent and fa-outdent are aliases in the font; the opposite action is fa_indent. A
    // toolbar needs one from this pair and fa_indent, since taking both names of the pair would
    // give two equal buttons.
    QString fa_dedent() const { return m_fa_dedent; }
    QString fa_delicious() const { return m_fa_delicious; }
    QString fa_desktop() const { return m_fa_desktop; }
    QString fa_deviantart() const { return m_fa_deviantart; }
    QString fa_digg() const { return m_fa_digg; }
    // fa-dollar and fa-usd are one character in the font. The returned string is the icon font's
    // own character and not the ordinary dollar sign, so it should not be put into an amount that
    // is later parsed, copied or drawn in a text font.
    QString fa_dollar() const { return m_fa_dollar; }
    QString fa_dot_circle_o() const { return m_fa_dot_circle_o; }
    QString fa_download() const { return m_fa_download; }
    QString fa_dribbble() const { return m_fa_dribbble; }
    QString fa_dropbox() const { return m_fa_dropbox; }
    QString fa_drupal() const { return m_fa_drupal; }
    // fa-edit is an alias of fa-pencil-square-o in the font. The plain pencil and the filled
    // fa_pencil_square are other characters, so only the _o name can replace this one without a
    // visible change.
    QString fa_edit() const { return m_fa_edit; }
    QString fa_eject() const { return m_fa_eject; }
    QString fa_ellipsis_h() const { return m_fa_ellipsis_h; }
    QString fa_ellipsis_v() const { return m_fa_ellipsis_v; }
    // The font gives fa-empire and fa-ge the same character.
    QString fa_empire() const { return m_fa_empire; }
    // A mail list can use the filled and the _o envelope as two states of a message, since they
    // are separate characters of the same motif. The table attaches no meaning such as read or
    // unread to either of them; that rule belongs to the caller.
    QString fa_envelope() const { return m_fa_envelope; }
    QString fa_envelope_o() const { return m_fa_envelope_o; }
    QString fa_envelope_square() const { return m_fa_envelope_square; }
    QString fa_eraser() const { return m_fa_eraser; }
    // fa-eur and fa-euro are aliases in the font, although here, as with the other alias pairs,
    // they are stored twice.
    QString fa_eur() const { return m_fa_eur; }
    QString fa_euro() const { return m_fa_euro; }
    QString fa_exchange() const { return m_fa_exchange; }
    // The bare mark, the mark in a circle and the mark in a triangle are three characters. The
    // triangle is the one the font also calls fa-warning, so fa_exclamation_triangle and
    // fa_warning look the same.
    QString fa_exclamation() const { return m_fa_exclamation; }
    QString fa_exclamation_circle() const { return m_fa_exclamation_circle; }
    QString fa_exclamation_triangle() const { return m_fa_exclamation_triangle; }
    // Expand pairs with fa_compress for entering and leaving a larger view. fa_arrows_alt is a
    // separate character with a similar look, so mixing it into this pair gives a button whose two
    // states do not match.
    QString fa_expand() const { return m_fa_expand; }
    QString fa_external_link() const { return m_fa_external_link; }
    QString fa_external_link_square() const { return m_fa_external_link_square; }
    QString fa_eye() const { return m_fa_eye; }
    QString fa_eye_slash() const { return m_fa_eye_slash; }
    QString fa_eyedropper() const { return m_fa_eyedropper; }
    QString fa_facebook() const { return m_fa_facebook; }
    QString fa_facebook_square() const { return m_fa_facebook_square; }
    QString fa_fast_backward() const { return m_fa_fast_backward; }
    QString fa_fast_forward() const { return m_fa_fast_forward; }
    QString fa_fax() const { return m_fa_fax; }
    QString fa_female() const { return m_fa_female; }
    QString fa_fighter_jet() const { return m_fa_fighter_jet; }
    QString fa_file() const { return m_fa_file; }
    // The font's fa-file-archive-o and fa-file-zip-o are one character. A file list therefore
    // cannot show through these two names that one archive is a zip and another is not.
    QString fa_file_archive_o() const { return m_fa_file_archive_o; }
    // fa-file-audio-o and fa-file-sound-o are aliases in the font and draw the same page.
    QString fa_file_audio_o() const { return m_fa_file_audio_o; }
    QString fa_file_code_o() const { return m_fa_file_code_o; }
    QString fa_file_excel_o() const { return m_fa_file_excel_o; }
    // Three names share this picture in the font: fa-file-image-o, fa-file-photo-o and
    // fa-file-picture-o. They show a page with an image on it, unlike fa_image, fa_photo and
    // fa_picture_o, which show the image without the page.
    QString fa_file_image_o() const { return m_fa_file_image_o; }
    // The font treats fa-file-movie-o and fa-file-video-o as one character. fa_film and
    // fa_video_camera are unrelated pictures.
    QString fa_file_movie_o() const { return m_fa_file_movie_o; }
    // The empty page is the natural fallback when a file's type has no symbol of its own here. The
    // class offers no lookup by file extension, so the choice of getter, including this fallback,
    // is made by the caller.
    QString fa_file_o() const { return m_fa_file_o; }
    QString fa_file_pdf_o() const { return m_fa_file_pdf_o; }
    QString fa_file_photo_o() const { return m_fa_file_photo_o; }
    QString fa_file_picture_o() const { return m_fa_file_picture_o; }
    QString fa_file_powerpoint_o() const { return m_fa_file_powerpoint_o; }
    QString fa_file_sound_o() const { return m_fa_file_sound_o; }
    // A page with text lines exists in a filled form and an _o form. Only the _o form matches the
    // outlined type symbols such as fa_file_pdf_o, so a mixed list looks uneven if this one is
    // used beside them.
    QString fa_file_text() const { return m_fa_file_text; }
    QString fa_file_text_o() const { return m_fa_file_text_o; }
    QString fa_file_video_o() const { return m_fa_file_video_o; }
    QString fa_file_word_o() const { return m_fa_file_word_o; }
    QString fa_file_zip_o() const { return m_fa_file_zip_o; }
    QString fa_files_o() const { return m_fa_files_o; }
    QString fa_film() const { return m_fa_film; }
    QString fa_filter() const { return m_fa_filter; }
    QString fa_fire() const { return m_fa_fire; }
    QString fa_fire_extinguisher() const { return m_fa_fire_extinguisher; }
    QString fa_flag() const { return m_fa_flag; }
    QString fa_flag_checkered() const { return m_fa_flag_checkered; }
    QString fa_flag_o() const { return m_fa_flag_o; }
    QString fa_flash() const { return m_fa_flash; }
    QString fa_flask() const { return m_fa_flask; }
    QString fa_flickr() const { return m_fa_flickr; }
    // fa-floppy-o and fa-save are the same character in the font.
    QString fa_floppy_o() const { return m_fa_floppy_o; }
    // Folders vary in two ways, open or closed and plain or _o, giving four characters. A tree
    // view that switches on expansion should stay within one style, for example from fa_folder_o
    // to fa_folder_open_o.
    QString fa_folder() const { return m_fa_folder; }
    QString fa_folder_o() const { return m_fa_folder_o; }
    QString fa_folder_open() const { return m_fa_folder_open; }
    QString fa_folder_open_o() const { return m_fa_folder_open_o; }
    QString fa_font() const { return m_fa_font; }
    QString fa_forward() const { return m_fa_forward; }
    QString fa_foursquare() const { return m_fa_foursquare; }
    QString fa_frown_o() const { return m_fa_frown_o; }
    // The font's fa-futbol-o and fa-soccer-ball-o are aliases.
    QString fa_futbol_o() const { return m_fa_futbol_o; }
    QString fa_gamepad() const { return m_fa_gamepad; }
    // fa-gavel and fa-legal are one character in the font.
    QString fa_gavel() const { return m_fa_gavel; }
    QString fa_gbp() const { return m_fa_gbp; }
    QString fa_ge() const { return m_fa_ge; }
    QString fa_gear() const { return m_fa_gear; }
    QString fa_gears() const { return m_fa_gears; }
    QString fa_gift() const { return m_fa_gift; }
    QString fa_git() const { return m_fa_git; }
    QString fa_git_square() const { return m_fa_git_square; }
    QString fa_github() const { return m_fa_github; }
    QString fa_github_alt() const { return m_fa_github_alt; }
    QString fa_github_square() const { return m_fa_github_square; }
    QString fa_gittip() const { return m_fa_gittip; }
    QString fa_glass() const { return m_fa_glass; }
    QString fa_globe() const { return m_fa_globe; }
    QString fa_google() const { return m_fa_google; }
    QString fa_google_plus() const { return m_fa_google_plus; }
    QString fa_google_plus_square() const { return m_fa_google_plus_square; }
    QString fa_google_wallet() const { return m_fa_google_wallet; }
    // fa-graduation-cap and fa-mortar-board are one character in the font.
    QString fa_graduation_cap() const { return m_fa_graduation_cap; }
    // fa-group is an alias of fa-users in the font and shows several people. fa_user is the single
    // person, so the pair to use for one against many is fa_user with either of these two names.
    QString fa_group() const { return m_fa_group; }
    QString fa_h_square() const { return m_fa_h_square; }
    QString fa_hacker_news() const { return m_fa_hacker_news; }
    // In the font the four hand_o directions are pointing hands. They belong to a different set
    // from the thumbs, so fa_hand_o_up is a finger pointing upwards and does not stand for
    // approval as fa_thumbs_up does.
    QString fa_hand_o_down() const { return m_fa_hand_o_down; }
    QString fa_hand_o_left() const { return m_fa_hand_o_left; }
    QString fa_hand_o_right() const { return m_fa_hand_o_right; }
    QString fa_hand_o_up() const { return m_fa_hand_o_up; }
    QString fa_hand_rock_o() const { return m_fa_hand_rock_o; }
    QString fa_hdd_o() const { return m_fa_hdd_o; }
    QString fa_header() const { return m_fa_header; }
    QString fa_headphones() const { return m_fa_headphones; }
    QString fa_heart() const { return m_fa_heart; }
    QString fa_heart_o() const { return m_fa_heart_o; }
    QString fa_history() const { return m_fa_history; }
    QString fa_home() const { return m_fa_home; }
    QString fa_hospital_o() const { return m_fa_hospital_o; }
    QString fa_html5() const { return m_fa_html5; }
    // The font gives fa-ils, fa-shekel and fa-sheqel one character, the last two being spellings
    // of the same word.
    QString fa_ils() const { return m_fa_ils; }
    // fa-image, fa-photo and fa-picture-o are three names for one character in the font. The _o at
    // the end of the last does not mean a variant of the first two.
    QString fa_image() const { return m_fa_image; }
    QString fa_inbox() const { return m_fa_inbox; }
    QString fa_indent() const { return m_fa_indent; }
    QString fa_info() const { return m_fa_info; }
    QString fa_info_circle() const { return m_fa_info_circle; }
    // fa-inr and fa-rupee are aliases in the font.
    QString fa_inr() const { return m_fa_inr; }
    QString fa_instagram() const { return m_fa_instagram; }
    QString fa_institution() const { return m_fa_institution; }
    QString fa_ioxhost() const { return m_fa_ioxhost; }
    QString fa_italic() const { return m_fa_italic; }
    QString fa_joomla() const { return m_fa_joomla; }
    QString fa_jpy() const { return m_fa_jpy; }
    QString fa_jsfiddle() const { return m_fa_jsfiddle; }
    QString fa_key() const { return m_fa_key; }
    QString fa_keyboard_o() const { return m_fa_keyboard_o; }
    // fa-krw and fa-won are aliases in the font.
    QString fa_krw() const { return m_fa_krw; }
    QString fa_language() const { return m_fa_language; }
    QString fa_laptop() const { return m_fa_laptop; }
    QString fa_lastfm() const { return m_fa_lastfm; }
    QString fa_lastfm_square() const { return m_fa_lastfm_square; }
    QString fa_leaf() const { return m_fa_leaf; }
    QString fa_legal() const { return m_fa_legal; }
    QString fa_lemon_o() const { return m_fa_lemon_o; }
    QString fa_level_down() const { return m_fa_level_down; }
    QString fa_level_up() const { return m_fa_level_up; }
    // The spelling bouy is one of the font's own alias names and is part of the interface here:
    // correcting it would clash with fa_life_buoy, which already exists. The font uses one
    // character for these two, fa-life-ring, fa-life-saver and fa-support.
    QString fa_life_bouy() const { return m_fa_life_bouy; }
    QString fa_life_buoy() const { return m_fa_life_buoy; }
    QString fa_life_ring() const { return m_fa_life_ring; }
    QString fa_life_saver() const { return m_fa_life_saver; }
    QString fa_lightbulb_o() const { return m_fa_lightbulb_o; }
    QString fa_line_chart() const { return m_fa_line_chart; }
    QString fa_link() const { return m_fa_link; }
    QString fa_linkedin() const { return m_fa_linkedin; }
    QString fa_linkedin_square() const { return m_fa_linkedin_square; }
    // The fa_ prefix matters for this name. GNU compilers in their default mode predefine linux as
    // a macro, so a getter called just linux would be rewritten by the preprocessor before the
    // compiler saw it.
    QString fa_linux() const { return m_fa_linux; }
    // The list names are different pictures: fa_list shows rows with bullets, fa_list_alt puts
    // such rows in a frame, fa_list_ol shows numbers and fa_list_ul shows bullets of the kind used
    // in text editing. A button for numbered paragraphs takes fa_list_ol.
    QString fa_list() const { return m_fa_list; }
    QString fa_list_alt() const { return m_fa_list_alt; }
    QString fa_list_ol() const { return m_fa_list_ol; }
    QString fa_list_ul() const { return m_fa_list_ul; }
    QString fa_location_arrow() const { return m_fa_location_arrow; }
    // The closed lock has two open counterparts in the font, fa-unlock and fa-unlock-alt, drawn
    // with different shackles. A toggle should use the same counterpart throughout, or the lock
    // appears to change shape between pages.
    QString fa_lock() const { return m_fa_lock; }
    // Long arrows are characters of their own and not stretched versions of fa_arrow_down and its
    // group. The thinner shaft makes them fit beside text, for instance as a sort direction in a
    // column title.
    QString fa_long_arrow_down() const { return m_fa_long_arrow_down; }
    QString fa_long_arrow_left() const { return m_fa_long_arrow_left; }
    QString fa_long_arrow_right() const { return m_fa_long_arrow_right; }
    QString fa_long_arrow_up() const { return m_fa_long_arrow_up; }
    QString fa_magic() const { return m_fa_magic; }
    QString fa_magnet() const { return m_fa_magnet; }
    // The font's fa-mail-forward is an alias of fa-share, the arrow that bends to the right. A
    // page offering both forward and share shows one picture for two actions unless it takes
    // fa_share_alt for the second.
    QString fa_mail_forward() const { return m_fa_mail_forward; }
    // fa-mail-reply is an alias of fa-reply and fa-mail-reply-all is an alias of fa-reply-all in
    // the font. Replying to one and replying to all remain different characters, with a single and
    // a double arrow head.
    QString fa_mail_reply() const { return m_fa_mail_reply; }
    QString fa_mail_reply_all() const { return m_fa_mail_reply_all; }
    QString fa_male() const { return m_fa_male; }
    // The sheet of a map, its _o form, the marker, the pin and the signposts are all separate
    // characters. fa_map_marker is the drop-shaped marker for a place, whereas fa_map_pin is a
    // thin needle, so the two do not replace each other at small sizes.
    QString fa_map() const { return m_fa_map; }
    QString fa_map_marker() const { return m_fa_map_marker; }
    QString fa_map_o() const { return m_fa_map_o; }
    QString fa_map_pin() const { return m_fa_map_pin; }
    QString fa_map_signs() const { return m_fa_map_signs; }
    QString fa_maxcdn() const { return m_fa_maxcdn; }
    QString fa_meanpath() const { return m_fa_meanpath; }
    QString fa_medkit() const { return m_fa_medkit; }
    QString fa_meh_o() const { return m_fa_meh_o; }
    // The slashed microphone already contains the microphone, so a muted state is shown by
    // replacing this string and not by drawing the slashed one on top.
    QString fa_microphone() const { return m_fa_microphone; }
    QString fa_microphone_slash() const { return m_fa_microphone_slash; }
    QString fa_minus() const { return m_fa_minus; }
    QString fa_minus_circle() const { return m_fa_minus_circle; }
    QString fa_minus_square() const { return m_fa_minus_square; }
    QString fa_minus_square_o() const { return m_fa_minus_square_o; }
    // fa-mobile and fa-mobile-phone are aliases in the font and show the handset. fa_phone is the
    // classic receiver, which suits a call action better than a device.
    QString fa_mobile() const { return m_fa_mobile; }
    QString fa_mobile_phone() const { return m_fa_mobile_phone; }
    QString fa_motorcycle() const { return m_fa_motorcycle; }
    QString fa_money() const { return m_fa_money; }
    QString fa_moon_o() const { return m_fa_moon_o; }
    QString fa_mortar_board() const { return m_fa_mortar_board; }
    QString fa_music() const { return m_fa_music; }
    QString fa_navicon() const { return m_fa_navicon; }
    QString fa_newspaper_o() const { return m_fa_newspaper_o; }
    QString fa_openid() const { return m_fa_openid; }
    QString fa_outdent() const { return m_fa_outdent; }
    QString fa_pagelines() const { return m_fa_pagelines; }
    QString fa_paint_brush() const { return m_fa_paint_brush; }
    // The font's fa-paper-plane is also called fa-send, and fa-paper-plane-o is also called
    // fa-send-o. The _o has to be kept when moving from one set of names to the other, since the
    // filled and the outlined plane differ.
    QString fa_paper_plane() const { return m_fa_paper_plane; }
    QString fa_paper_plane_o() const { return m_fa_paper_plane_o; }
    QString fa_paperclip() const { return m_fa_paperclip; }
    QString fa_paragraph() const { return m_fa_paragraph; }
    QString fa_paste() const { return m_fa_paste; }
    QString fa_pause() const { return m_fa_pause; }
    QString fa_paw() const { return m_fa_paw; }
    QString fa_paypal() const { return m_fa_paypal; }
    QString fa_pencil() const { return m_fa_pencil; }
    QString fa_pencil_square() const { return m_fa_pencil_square; }
    QString fa_pencil_square_o() const { return m_fa_pencil_square_o; }
    QString fa_phone() const { return m_fa_phone; }
    QString fa_phone_square() const { return m_fa_phone_square; }
    QString fa_photo() const { return m_fa_photo; }
    QString fa_picture_o() const { return m_fa_picture_o; }
    QString fa_pie_chart() const { return m_fa_pie_chart; }
    QString fa_pied_piper() const { return m_fa_pied_piper; }
    QString fa_pied_piper_alt() const { return m_fa_pied_piper_alt; }
    QString fa_pinterest() const { return m_fa_pinterest; }
    QString fa_pinterest_square() const { return m_fa_pinterest_square; }
    QString fa_plane() const { return m_fa_plane; }
    // Play, pause and stop are separate strings, and the table keeps no playback state. A single
    // button that shows the next action has to change its text between fa_play and fa_pause when
    // the player's state changes, because a CONSTANT property never triggers that update.
    QString fa_play() const { return m_fa_play; }
    QString fa_play_circle() const { return m_fa_play_circle; }
    QString fa_play_circle_o() const { return m_fa_play_circle_o; }
    QString fa_plug() const { return m_fa_plug; }
    // The plus signs mirror the minus signs name for name: bare, circle, square and square_o. A
    // tree or a counter should take both signs from the same shape, for example fa_plus_square_o
    // with fa_minus_square_o.
    QString fa_plus() const { return m_fa_plus; }
    QString fa_plus_circle() const { return m_fa_plus_circle; }
    QString fa_plus_square() const { return m_fa_plus_square; }
    QString fa_plus_square_o() const { return m_fa_plus_square_o; }
    QString fa_power_off() const { return m_fa_power_off; }
    QString fa_print() const { return m_fa_print; }
    QString fa_puzzle_piece() const { return m_fa_puzzle_piece; }
    QString fa_qq() const { return m_fa_qq; }
    QString fa_qrcode() const { return m_fa_qrcode; }
    QString fa_question() const { return m_fa_question; }
    QString fa_question_circle() const { return m_fa_question_circle; }
    QString fa_quote_left() const { return m_fa_quote_left; }
    QString fa_quote_right() const { return m_fa_quote_right; }
    // fa-ra and fa-rebel are one character in the font.
    QString fa_ra() const { return m_fa_ra; }
    QString fa_random() const { return m_fa_random; }
    QString fa_rebel() const { return m_fa_rebel; }
    QString fa_recycle() const { return m_fa_recycle; }
    QString fa_reddit() const { return m_fa_reddit; }
    QString fa_reddit_square() const { return m_fa_reddit_square; }
    // This is the pair of circling arrows and differs from fa_repeat, which is a single arrow
    // turning clockwise. Like the other busy symbols it is a still character; it turns only if the
    // showing item is rotated.
    QString fa_refresh() const { return m_fa_refresh; }
    // The font's fa-remove is an alias of fa-times, the plain cross. It is not the bin, so a
    // delete action that should look like one takes fa_trash or fa_trash_o.
    QString fa_remove() const { return m_fa_remove; }
    QString fa_renren() const { return m_fa_renren; }
    QString fa_reorder() const { return m_fa_reorder; }
    // fa-repeat and fa-rotate-right are aliases in the font, and fa-rotate-left and fa-undo are
    // another pair. This gives undo and redo a matching couple: fa_undo turns one way and
    // fa_repeat the other, even though no getter here is called redo.
    QString fa_repeat() const { return m_fa_repeat; }
    QString fa_reply() const { return m_fa_reply; }
    QString fa_reply_all() const { return m_fa_reply_all; }
    QString fa_retweet() const { return m_fa_retweet; }
    QString fa_rmb() const { return m_fa_rmb; }
    QString fa_road() const { return m_fa_road; }
    QString fa_rocket() const { return m_fa_rocket; }
    QString fa_rotate_left() const { return m_fa_rotate_left; }
    QString fa_rotate_right() const { return m_fa_rotate_right; }
    // Three spellings, fa-rouble, fa-rub and fa-ruble, lead to one character in the font.
    QString fa_rouble() const { return m_fa_rouble; }
    QString fa_rss() const { return m_fa_rss; }
    QString fa_rss_square() const { return m_fa_rss_square; }
    QString fa_rub() const { return m_fa_rub; }
    QString fa_ruble() const { return m_fa_ruble; }
    QString fa_rupee() const { return m_fa_rupee; }
    QString fa_save() const { return m_fa_save; }
    QString fa_scissors() const { return m_fa_scissors; }
    // All three magnifiers are separate characters, and the plus and minus lie inside the lens.
    // They suit zoom buttons, while the empty lens is the one for a search field.
    QString fa_search() const { return m_fa_search; }
    QString fa_search_minus() const { return m_fa_search_minus; }
    QString fa_search_plus() const { return m_fa_search_plus; }
    QString fa_send() const { return m_fa_send; }
    QString fa_send_o() const { return m_fa_send_o; }
    // fa_share is a bent arrow, while fa_share_alt is a different motif of three joined dots. The
    // square names follow the same split: fa_share_square goes with the arrow and
    // fa_share_alt_square with the dots.
    QString fa_share() const { return m_fa_share; }
    QString fa_share_alt() const { return m_fa_share_alt; }
    QString fa_share_alt_square() const { return m_fa_share_alt_square; }
    QString fa_share_square() const { return m_fa_share_square; }
    QString fa_share_square_o() const { return m_fa_share_square_o; }
    QString fa_shekel() const { return m_fa_shekel; }
    QString fa_sheqel() const { return m_fa_sheqel; }
    QString fa_shield() const { return m_fa_shield; }
    QString fa_shopping_cart() const { return m_fa_shopping_cart; }
    QString fa_sign_in() const { return m_fa_sign_in; }
    QString fa_sign_out() const { return m_fa_sign_out; }
    QString fa_signal() const { return m_fa_signal; }
    QString fa_sitemap() const { return m_fa_sitemap; }
    QString fa_skype() const { return m_fa_skype; }
    QString fa_slack() const { return m_fa_slack; }
    QString fa_sliders() const { return m_fa_sliders; }
    QString fa_slideshare() const { return m_fa_slideshare; }
    QString fa_smile_o() const { return m_fa_smile_o; }
    QString fa_soccer_ball_o() const { return m_fa_soccer_ball_o; }
    // The font calls this character both fa-sort and fa-unsorted: it shows arrows in both
    // directions and fits a column that can be sorted but is not. fa-sort-up is an alias of
    // fa-sort-asc, and fa-sort-down is an alias of fa-sort-desc.
    QString fa_sort() const { return m_fa_sort; }
    // The alpha, amount and numeric symbols each come as an asc and desc pair of their own
    // characters and spell out the kind of ordering. They are only pictures: the sorting direction
    // lives in the caller's model, and the symbol has to be changed along with it.
    QString fa_sort_alpha_asc() const { return m_fa_sort_alpha_asc; }
    QString fa_sort_alpha_desc() const { return m_fa_sort_alpha_desc; }
    QString fa_sort_amount_asc() const { return m_fa_sort_amount_asc; }
    QString fa_sort_amount_desc() const { return m_fa_sort_amount_desc; }
    QString fa_sort_asc() const { return m_fa_sort_asc; }
    QString fa_sort_desc() const { return m_fa_sort_desc; }
    QString fa_sort_down() const { return m_fa_sort_down; }
    QString fa_sort_numeric_asc() const { return m_fa_sort_numeric_asc; }
    QString fa_sort_numeric_desc() const { return m_fa_sort_numeric_desc; }
    QString fa_sort_up() const { return m_fa_sort_up; }
    QString fa_soundcloud() const { return m_fa_soundcloud; }
    QString fa_space_shuttle() const { return m_fa_space_shuttle; }
    // Only the picture is supplied. To look busy, the item that draws it must be rotated by the
    // page, and it should be square and centred on its own middle or the spinner will wobble as it
    // turns.
    QString fa_spinner() const { return m_fa_spinner; }
    QString fa_spoon() const { return m_fa_spoon; }
    QString fa_spotify() const { return m_fa_spotify; }
    QString fa_square() const { return m_fa_square; }
    QString fa_square_o() const { return m_fa_square_o; }
    QString fa_stack_exchange() const { return m_fa_stack_exchange; }
    QString fa_stack_overflow() const { return m_fa_stack_overflow; }
    // For a rating, the full, half and empty stars should have the same outline. fa_star,
    // fa_star_half_o and fa_star_o fit together: a value of 3.5 out of 5 becomes three fa_star,
    // one fa_star_half_o and one fa_star_o. fa_star_half is only the left half of a star without
    // the rest of its outline, so it leaves a gap on the right.
    QString fa_star() const { return m_fa_star; }
    QString fa_star_half() const { return m_fa_star_half; }
    // The font treats fa-star-half-empty, fa-star-half-full and fa-star-half-o as one character.
    // Empty and full do not mean two fill levels, so they cannot be used to show finer steps of a
    // rating.
    QString fa_star_half_empty() const { return m_fa_star_half_empty; }
    QString fa_star_half_full() const { return m_fa_star_half_full; }
    QString fa_star_half_o() const { return m_fa_star_half_o; }
    QString fa_star_o() const { return m_fa_star_o; }
    QString fa_steam() const { return m_fa_steam; }
    QString fa_steam_square() const { return m_fa_steam_square; }
    QString fa_step_backward() const { return m_fa_step_backward; }
    QString fa_step_forward() const { return m_fa_step_forward; }
    QString fa_stethoscope() const { return m_fa_stethoscope; }
    QString fa_stop() const { return m_fa_stop; }
    QString fa_strikethrough() const { return m_fa_strikethrough; }
    QString fa_stumbleupon() const { return m_fa_stumbleupon; }
    QString fa_stumbleupon_circle() const { return m_fa_stumbleupon_circle; }
    QString fa_subscript() const { return m_fa_subscript; }
    QString fa_suitcase() const { return m_fa_suitcase; }
    QString fa_sun_o() const { return m_fa_sun_o; }
    QString fa_superscript() const { return m_fa_superscript; }
    QString fa_support() const { return m_fa_support; }
    QString fa_table() const { return m_fa_table; }
    QString fa_tablet() const { return m_fa_tablet; }
    QString fa_tachometer() const { return m_fa_tachometer; }
    QString fa_tag() const { return m_fa_tag; }
    QString fa_tags() const { return m_fa_tags; }
    QString fa_tasks() const { return m_fa_tasks; }
    QString fa_taxi() const { return m_fa_taxi; }
    QString fa_tencent_weibo() const { return m_fa_tencent_weibo; }
    QString fa_terminal() const { return m_fa_terminal; }
    QString fa_text_height() const { return m_fa_text_height; }
    QString fa_text_width() const { return m_fa_text_width; }
    // The three th symbols are grids for choosing a view: fa_th has small tiles, fa_th_large has a
    // few big ones and fa_th_list has tiles with lines beside them. fa_table is a separate
    // character with a heading row and suits real tabular data.
    QString fa_th() const { return m_fa_th; }
    QString fa_th_large() const { return m_fa_th_large; }
    QString fa_th_list() const { return m_fa_th_list; }
    QString fa_thumb_tack() const { return m_fa_thumb_tack; }
    // In this group the _o stands before the direction, as in fa_thumbs_o_down, and not at the end
    // as in fa_bell_o. Building the name by adding _o to fa_thumbs_down gives a property that does
    // not exist, which QML reads as undefined.
    QString fa_thumbs_down() const { return m_fa_thumbs_down; }
    QString fa_thumbs_o_down() const { return m_fa_thumbs_o_down; }
    QString fa_thumbs_o_up() const { return m_fa_thumbs_o_up; }
    QString fa_thumbs_up() const { return m_fa_thumbs_up; }
    QString fa_ticket() const { return m_fa_ticket; }
    QString fa_times() const { return m_fa_times; }
    QString fa_times_circle() const { return m_fa_times_circle; }
    QString fa_times_circle_o() const { return m_fa_times_circle_o; }
    QString fa_tint() const { return m_fa_tint; }
    // The four directional toggles are the font's second names for the boxed carets:
    // fa-toggle-down is fa-caret-square-o-down, and the other three follow in the same way.
    // fa_toggle_off and fa_toggle_on are not part of this set; they show a sliding switch.
    QString fa_toggle_down() const { return m_fa_toggle_down; }
    QString fa_toggle_left() const { return m_fa_toggle_left; }
    QString fa_toggle_off() const { return m_fa_toggle_off; }
    QString fa_toggle_on() const { return m_fa_toggle_on; }
    QString fa_toggle_right() const { return m_fa_toggle_right; }
    QString fa_toggle_up() const { return m_fa_toggle_up; }
    // The two bins are separate characters in a filled and an outlined style, and neither is an
    // alias of fa_remove.
    QString fa_trash() const { return m_fa_trash; }
    QString fa_trash_o() const { return m_fa_trash_o; }
    QString fa_tree() const { return m_fa_tree; }
    QString fa_trello() const { return m_fa_trello; }
    QString fa_trophy() const { return m_fa_trophy; }
    QString fa_truck() const { return m_fa_truck; }
    // The prefix is needed here because try on its own is a keyword in C++ and in JavaScript. In
    // the font fa-try and fa-turkish-lira are one character.
    QString fa_try() const { return m_fa_try; }
    QString fa_tty() const { return m_fa_tty; }
    QString fa_tumblr() const { return m_fa_tumblr; }
    QString fa_tumblr_square() const { return m_fa_tumblr_square; }
    QString fa_turkish_lira() const { return m_fa_turkish_lira; }
    QString fa_twitch() const { return m_fa_twitch; }
    QString fa_twitter() const { return m_fa_twitter; }
    QString fa_twitter_square() const { return m_fa_twitter_square; }
    QString fa_umbrella() const { return m_fa_umbrella; }
    QString fa_underline() const { return m_fa_underline; }
    QString fa_undo() const { return m_fa_undo; }
    QString fa_university() const { return m_fa_university; }
    QString fa_unlink() const { return m_fa_unlink; }
    QString fa_unlock() const { return m_fa_unlock; }
    QString fa_unlock_alt() const { return m_fa_unlock_alt; }
    QString fa_unsorted() const { return m_fa_unsorted; }
    QString fa_upload() const { return m_fa_upload; }
    QString fa_usd() const { return m_fa_usd; }
    QString fa_user() const { return m_fa_user; }
    QString fa_user_md() const { return m_fa_user_md; }
    QString fa_users() const { return m_fa_users; }
    QString fa_video_camera() const { return m_fa_video_camera; }
    QString fa_vimeo_square() const { return m_fa_vimeo_square; }
    QString fa_vine() const { return m_fa_vine; }
    QString fa_vk() const { return m_fa_vk; }
    // The three speakers run from no waves through one to several. The font's fa-volume-off is the
    // speaker without waves and has no stroke through it, so a muted state may need a further
    // hint. The class holds no thresholds; a caller decides from which level fa_volume_up replaces
    // fa_volume_down.
    QString fa_volume_down() const { return m_fa_volume_down; }
    QString fa_volume_off() const { return m_fa_volume_off; }
    QString fa_volume_up() const { return m_fa_volume_up; }
    QString fa_warning() const { return m_fa_warning; }
    // fa-wechat and fa-weixin are one character in the font. fa_weibo and fa_tencent_weibo
    // resemble them in name only and are two further characters.
    QString fa_wechat() const { return m_fa_wechat; }
    QString fa_weibo() const { return m_fa_weibo; }
    QString fa_weixin() const { return m_fa_weixin; }
    QString fa_wheelchair() const { return m_fa_wheelchair; }
    QString fa_wifi() const { return m_fa_wifi; }
    QString fa_windows() const { return m_fa_windows; }
    QString fa_won() const { return m_fa_won; }
    QString fa_wordpress() const { return m_fa_wordpress; }
    QString fa_wrench() const { return m_fa_wrench; }
    QString fa_xing() const { return m_fa_xing; }
    QString fa_xing_square() const { return m_fa_xing_square; }
    QString fa_yahoo() const { return m_fa_yahoo; }
    QString fa_yelp() const { return m_fa_yelp; }
    QString fa_yen() const { return m_fa_yen; }
    QString fa_youtube() const { return m_fa_youtube; }
    QString fa_youtube_play() const { return m_fa_youtube_play; }
    QString fa_youtube_square() const { return m_fa_youtube_square; }

private:
    // Members are constructed in the order of this list, whatever order the constructor's
    // initialiser list uses, and compilers can warn when the two differ. Inserting a name in the
    // same place in both keeps them easy to compare. Because the fields are part of the object,
    // adding or removing one changes its size and layout, so code that includes this header has to
    // be rebuilt.
    const QString m_fa_adjust;
    const QString m_fa_adn;
    // The order of the fields is not the order of the font's codes, which matters when values are
    // checked or entered in bulk. For this group the font runs left U+F036, center U+F037, right
    // U+F038, justify U+F039, while the fields run center, justify, left, right.
    const QString m_fa_align_center;
    const QString m_fa_align_justify;
    const QString m_fa_align_left;
    const QString m_fa_align_right;
    const QString m_fa_ambulance;
    const QString m_fa_anchor;
    const QString m_fa_android;
    const QString m_fa_angellist;
    // The font numbers the double angles left U+F100, right U+F101, up U+F102, down U+F103. The
    // fields start with down, so assigning these four codes in sequence would give the down field
    // the left arrow.
    const QString m_fa_angle_double_down;
    const QString m_fa_angle_double_left;
    const QString m_fa_angle_double_right;
    const QString m_fa_angle_double_up;
    // Here too the font counts left, right, up, down, from U+F104 to U+F107. The first field of
    // the group, down, therefore belongs to the last code, U+F107.
    const QString m_fa_angle_down;
    const QString m_fa_angle_left;
    const QString m_fa_angle_right;
    const QString m_fa_angle_up;
    const QString m_fa_apple;
    const QString m_fa_archive;
    const QString m_fa_area_chart;
    // For the filled arrow circles the font's codes run from U+F0A8 for left through right and up
    // to U+F0AB for down.
    const QString m_fa_arrow_circle_down;
    const QString m_fa_arrow_circle_left;
    // The _o arrow circles are not consecutive in the font: down is U+F01A and up is U+F01B, but
    // right is U+F18E and left is U+F190. The missing directions cannot be worked out by counting
    // on from the first.
    const QString m_fa_arrow_circle_o_down;
    const QString m_fa_arrow_circle_o_left;
    const QString m_fa_arrow_circle_o_right;
    const QString m_fa_arrow_circle_o_up;
    const QString m_fa_arrow_circle_right;
    const QString m_fa_arrow_circle_up;
    const QString m_fa_arrow_down;
    const QString m_fa_arrow_left;
    const QString m_fa_arrow_right;
    const QString m_fa_arrow_up;
    const QString m_fa_arrows;
    const QString m_fa_arrows_alt;
    // The font puts the vertical arrows at U+F07D and the horizontal ones at U+F07E, the reverse
    // of the order of these two fields. Exchanging them is hard to notice in code and turns a
    // resize handle by ninety degrees.
    const QString m_fa_arrows_h;
    const QString m_fa_arrows_v;
    const QString m_fa_asterisk;
    const QString m_fa_at;
    const QString m_fa_automobile;
    const QString m_fa_backward;
    const QString m_fa_ban;
    const QString m_fa_bank;
    const QString m_fa_bar_chart_o;
    const QString m_fa_barcode;
    const QString m_fa_bars;
    // Charge rises down this group while the font's codes fall: empty is U+F244, quarter U+F243,
    // half U+F242, three quarters U+F241 and full U+F240. With steps counted from 0 for empty, the
    // code is U+F244 minus the step, so step 3 gives U+F241, three quarters.
    const QString m_fa_battery_empty;
    const QString m_fa_battery_quarter;
    const QString m_fa_battery_half;
    const QString m_fa_battery_three_quarters;
    const QString m_fa_battery_full;
    const QString m_fa_beer;
    const QString m_fa_behance;
    const QString m_fa_behance_square;
    const QString m_fa_bell;
    const QString m_fa_bell_o;
    const QString m_fa_bell_slash;
    const QString m_fa_bell_slash_o;
    const QString m_fa_bicycle;
    const QString m_fa_binoculars;
    const QString m_fa_birthday_cake;
    const QString m_fa_bitbucket;
    const QString m_fa_bitbucket_square;
    const QString m_fa_bitcoin;
    const QString m_fa_bold;
    const QString m_fa_bolt;
    const QString m_fa_bomb;
    const QString m_fa_book;
    const QString m_fa_bookmark;
    const QString m_fa_bookmark_o;
    const QString m_fa_briefcase;
    const QString m_fa_btc;
    const QString m_fa_bug;
    const QString m_fa_building;
    const QString m_fa_building_o;
    const QString m_fa_bullhorn;
    const QString m_fa_bullseye;
    const QString m_fa_bus;
    const QString m_fa_cab;
    const QString m_fa_calculator;
    const QString m_fa_calendar;
    const QString m_fa_calendar_o;
    const QString m_fa_camera;
    const QString m_fa_camera_retro;
    const QString m_fa_car;
    // The font orders the carets down U+F0D7, up U+F0D8, left U+F0D9, right U+F0DA. Only the first
    // of them matches its position in this group of fields.
    const QString m_fa_caret_down;
    const QString m_fa_caret_left;
    const QString m_fa_caret_right;
    // Down, up and right are neighbours in the font at U+F150, U+F151 and U+F152, but left stands
    // apart at U+F191. The same four codes belong to the toggle fields of the same directions, so
    // a change to one of these fields needs the same change there to keep the aliases alike.
    const QString m_fa_caret_square_o_down;
    const QString m_fa_caret_square_o_left;
    const QString m_fa_caret_square_o_right;
    const QString m_fa_caret_square_o_up;
    const QString m_fa_caret_up;
    const QString m_fa_cc;
    // The card marks are numbered in the font from visa at U+F1F0 through mastercard, discover,
    // amex and paypal to stripe at U+F1F5. Sorted by name, amex comes first here although its code
    // is U+F1F3. A slip in this group shows a customer the wrong card, so it is worth checking by
    // eye.
    const QString m_fa_cc_amex;
    const QString m_fa_cc_discover;
    const QString m_fa_cc_mastercard;
    const QString m_fa_cc_paypal;
    const QString m_fa_cc_stripe;
    const QString m_fa_cc_visa;
    const QString m_fa_certificate;
    const QString m_fa_chain;
    const QString m_fa_chain_broken;
    const QString m_fa_check;
    const QString m_fa_check_circle;
    const QString m_fa_check_circle_o;
    const QString m_fa_check_square;
    const QString m_fa_check_square_o;
    // Left, right, up and down is again the font's order, U+F137 to U+F13A, against down, left,
    // right, up in the fields.
    const QString m_fa_chevron_circle_down;
    const QString m_fa_chevron_circle_left;
    const QString m_fa_chevron_circle_right;
    const QString m_fa_chevron_circle_up;
    // The plain chevrons are split in the font: left U+F053 and right U+F054 are neighbours, while
    // up U+F077 and down U+F078 come later.
    const QString m_fa_chevron_down;
    const QString m_fa_chevron_left;
    const QString m_fa_chevron_right;
    const QString m_fa_chevron_up;
    const QString m_fa_child;
    const QString m_fa_circle;
    const QString m_fa_circle_o;
    const QString m_fa_circle_o_notch;
    const QString m_fa_circle_thin;
    const QString m_fa_clipboard;
    const QString m_fa_clock_o;
    const QString m_fa_cloud;
    const QString m_fa_cloud_download;
    const QString m_fa_cloud_upload;
    // The text for the shared yen picture is held four times, in this field and in the jpy, rmb
    // and yen ones. In the font all four are U+F157, so a replacement of the picture has to touch
    // each of these fields to keep them equal.
    const QString m_fa_cny;
    const QString m_fa_code;
    const QString m_fa_code_fork;
    const QString m_fa_codepen;
    const QString m_fa_coffee;
    const QString m_fa_cog;
    const QString m_fa_cogs;
    const QString m_fa_columns;
    const QString m_fa_comment;
    const QString m_fa_comment_o;
    const QString m_fa_comments;
    const QString m_fa_comments_o;
    const QString m_fa_compass;
    const QString m_fa_compress;
    const QString m_fa_copy;
    const QString m_fa_copyright;
    const QString m_fa_credit_card;
    const QString m_fa_crop;
    const QString m_fa_crosshairs;
    const QString m_fa_css3;
    const QString m_fa_cube;
    const QString m_fa_cubes;
    const QString m_fa_cut;
    const QString m_fa_cutlery;
    const QString m_fa_dashboard;
    const QString m_fa_database;
    const QString m_fa_dedent;
    const QString m_fa_delicious;
    const QString m_fa_desktop;
    const QString m_fa_deviantart;
    const QString m_fa_digg;
    const QString m_fa_dollar;
    const QString m_fa_dot_circle_o;
    const QString m_fa_download;
    const QString m_fa_dribbble;
    const QString m_fa_dropbox;
    const QString m_fa_drupal;
    const QString m_fa_edit;
    const QString m_fa_eject;
    const QString m_fa_ellipsis_h;
    const QString m_fa_ellipsis_v;
    const QString m_fa_empire;
    const QString m_fa_envelope;
    const QString m_fa_envelope_o;
    const QString m_fa_envelope_square;
    const QString m_fa_eraser;
    const QString m_fa_eur;
    const QString m_fa_euro;
    const QString m_fa_exchange;
    const QString m_fa_exclamation;
    const QString m_fa_exclamation_circle;
    const QString m_fa_exclamation_triangle;
    const QString m_fa_expand;
    const QString m_fa_external_link;
    const QString m_fa_external_link_square;
    const QString m_fa_eye;
    const QString m_fa_eye_slash;
    const QString m_fa_eyedropper;
    const QString m_fa_facebook;
    const QString m_fa_facebook_square;
    // The player symbols are scattered through this alphabetical list but lie together in the
    // font, from step-backward at U+F048 to eject at U+F052. The run has a gap at U+F04F: forward
    // is U+F04E and fast-forward is U+F050, so counting one by one past forward goes wrong.
    const QString m_fa_fast_backward;
    const QString m_fa_fast_forward;
    const QString m_fa_fax;
    const QString m_fa_female;
    const QString m_fa_fighter_jet;
    const QString m_fa_file;
    // The typed pages follow the font's own order of pdf U+F1C1, word, excel, powerpoint, image,
    // archive, audio, video and code U+F1C9. The fields add alias names in between, so the
    // position of a field says nothing about its code: movie and video, for instance, both belong
    // to U+F1C8.
    const QString m_fa_file_archive_o;
    const QString m_fa_file_audio_o;
    const QString m_fa_file_code_o;
    const QString m_fa_file_excel_o;
    const QString m_fa_file_image_o;
    const QString m_fa_file_movie_o;
    const QString m_fa_file_o;
    const QString m_fa_file_pdf_o;
    const QString m_fa_file_photo_o;
    const QString m_fa_file_picture_o;
    const QString m_fa_file_powerpoint_o;
    const QString m_fa_file_sound_o;
    const QString m_fa_file_text;
    const QString m_fa_file_text_o;
    const QString m_fa_file_video_o;
    const QString m_fa_file_word_o;
    const QString m_fa_file_zip_o;
    const QString m_fa_files_o;
    const QString m_fa_film;
    const QString m_fa_filter;
    const QString m_fa_fire;
    const QString m_fa_fire_extinguisher;
    const QString m_fa_flag;
    const QString m_fa_flag_checkered;
    const QString m_fa_flag_o;
    const QString m_fa_flash;
    const QString m_fa_flask;
    const QString m_fa_flickr;
    const QString m_fa_floppy_o;
    // The closed and open plain folders are U+F07B and U+F07C in the font, and their _o forms are
    // U+F114 and U+F115. Within each style the open folder directly follows the closed one.
    const QString m_fa_folder;
    const QString m_fa_folder_o;
    const QString m_fa_folder_open;
    const QString m_fa_folder_open_o;
    const QString m_fa_font;
    const QString m_fa_forward;
    const QString m_fa_foursquare;
    const QString m_fa_frown_o;
    const QString m_fa_futbol_o;
    const QString m_fa_gamepad;
    const QString m_fa_gavel;
    const QString m_fa_gbp;
    const QString m_fa_ge;
    const QString m_fa_gear;
    const QString m_fa_gears;
    const QString m_fa_gift;
    const QString m_fa_git;
    const QString m_fa_git_square;
    const QString m_fa_github;
    const QString m_fa_github_alt;
    const QString m_fa_github_square;
    const QString m_fa_gittip;
    const QString m_fa_glass;
    const QString m_fa_globe;
    const QString m_fa_google;
    const QString m_fa_google_plus;
    const QString m_fa_google_plus_square;
    const QString m_fa_google_wallet;
    const QString m_fa_graduation_cap;
    const QString m_fa_group;
    const QString m_fa_h_square;
    const QString m_fa_hacker_news;
    // The font numbers the pointing hands right U+F0A4, left U+F0A5, up U+F0A6, down U+F0A7. Right
    // comes before left here, unlike in the angle and chevron groups, so the pattern of those
    // groups cannot be carried over.
    const QString m_fa_hand_o_down;
    const QString m_fa_hand_o_left;
    const QString m_fa_hand_o_right;
    const QString m_fa_hand_o_up;
    const QString m_fa_hand_rock_o;
    const QString m_fa_hdd_o;
    const QString m_fa_header;
    const QString m_fa_headphones;
    const QString m_fa_heart;
    const QString m_fa_heart_o;
    const QString m_fa_history;
    const QString m_fa_home;
    const QString m_fa_hospital_o;
    const QString m_fa_html5;
    const QString m_fa_ils;
    const QString m_fa_image;
    const QString m_fa_inbox;
    const QString m_fa_indent;
    const QString m_fa_info;
    const QString m_fa_info_circle;
    const QString m_fa_inr;
    const QString m_fa_instagram;
    const QString m_fa_institution;
    const QString m_fa_ioxhost;
    const QString m_fa_italic;
    const QString m_fa_joomla;
    const QString m_fa_jpy;
    const QString m_fa_jsfiddle;
    const QString m_fa_key;
    const QString m_fa_keyboard_o;
    const QString m_fa_krw;
    const QString m_fa_language;
    const QString m_fa_laptop;
    const QString m_fa_lastfm;
    const QString m_fa_lastfm_square;
    const QString m_fa_leaf;
    const QString m_fa_legal;
    const QString m_fa_lemon_o;
    const QString m_fa_level_down;
    const QString m_fa_level_up;
    // Five fields hold the life ring picture, this one, the three after it and the support field
    // further down, all U+F1CD in the font. The support field is easily forgotten when the others
    // are changed, since the alphabet puts it far away.
    const QString m_fa_life_bouy;
    const QString m_fa_life_buoy;
    const QString m_fa_life_ring;
    const QString m_fa_life_saver;
    const QString m_fa_lightbulb_o;
    const QString m_fa_line_chart;
    const QString m_fa_link;
    const QString m_fa_linkedin;
    const QString m_fa_linkedin_square;
    const QString m_fa_linux;
    const QString m_fa_list;
    const QString m_fa_list_alt;
    const QString m_fa_list_ol;
    const QString m_fa_list_ul;
    const QString m_fa_location_arrow;
    const QString m_fa_lock;
    // For the long arrows the font starts with the vertical pair, down U+F175 and up U+F176,
    // followed by left U+F177 and right U+F178.
    const QString m_fa_long_arrow_down;
    const QString m_fa_long_arrow_left;
    const QString m_fa_long_arrow_right;
    const QString m_fa_long_arrow_up;
    const QString m_fa_magic;
    const QString m_fa_magnet;
    const QString m_fa_mail_forward;
    const QString m_fa_mail_reply;
    const QString m_fa_mail_reply_all;
    const QString m_fa_male;
    // The codes in the font run against the field order: pin U+F276, signs U+F277, map-o U+F278
    // and map U+F279. The marker is much older and sits at U+F041.
    const QString m_fa_map;
    const QString m_fa_map_marker;
    const QString m_fa_map_o;
    const QString m_fa_map_pin;
    const QString m_fa_map_signs;
    const QString m_fa_maxcdn;
    const QString m_fa_meanpath;
    const QString m_fa_medkit;
    const QString m_fa_meh_o;
    const QString m_fa_microphone;
    const QString m_fa_microphone_slash;
    const QString m_fa_minus;
    const QString m_fa_minus_circle;
    const QString m_fa_minus_square;
    const QString m_fa_minus_square_o;
    const QString m_fa_mobile;
    const QString m_fa_mobile_phone;
    const QString m_fa_motorcycle;
    const QString m_fa_money;
    const QString m_fa_moon_o;
    const QString m_fa_mortar_board;
    const QString m_fa_music;
    const QString m_fa_navicon;
    const QString m_fa_newspaper_o;
    const QString m_fa_openid;
    const QString m_fa_outdent;
    const QString m_fa_pagelines;
    const QString m_fa_paint_brush;
    const QString m_fa_paper_plane;
    const QString m_fa_paper_plane_o;
    const QString m_fa_paperclip;
    const QString m_fa_paragraph;
    const QString m_fa_paste;
    const QString m_fa_pause;
    const QString m_fa_paw;
    const QString m_fa_paypal;
    const QString m_fa_pencil;
    const QString m_fa_pencil_square;
    const QString m_fa_pencil_square_o;
    const QString m_fa_phone;
    const QString m_fa_phone_square;
    const QString m_fa_photo;
    const QString m_fa_picture_o;
    const QString m_fa_pie_chart;
    const QString m_fa_pied_piper;
    const QString m_fa_pied_piper_alt;
    const QString m_fa_pinterest;
    const QString m_fa_pinterest_square;
    const QString m_fa_plane;
    const QString m_fa_play;
    const QString m_fa_play_circle;
    const QString m_fa_play_circle_o;
    const QString m_fa_plug;
    const QString m_fa_plus;
    const QString m_fa_plus_circle;
    const QString m_fa_plus_square;
    const QString m_fa_plus_square_o;
    const QString m_fa_power_off;
    const QString m_fa_print;
    const QString m_fa_puzzle_piece;
    const QString m_fa_qq;
    const QString m_fa_qrcode;
    const QString m_fa_question;
    const QString m_fa_question_circle;
    const QString m_fa_quote_left;
    const QString m_fa_quote_right;
    const QString m_fa_ra;
    const QString m_fa_random;
    const QString m_fa_rebel;
    const QString m_fa_recycle;
    const QString m_fa_reddit;
    const QString m_fa_reddit_square;
    const QString m_fa_refresh;
    const QString m_fa_remove;
    const QString m_fa_renren;
    const QString m_fa_reorder;
    const QString m_fa_repeat;
    const QString m_fa_reply;
    const QString m_fa_reply_all;
    const QString m_fa_retweet;
    const QString m_fa_rmb;
    const QString m_fa_road;
    const QString m_fa_rocket;
    // Left and right are far apart in the font, at U+F0E2 and U+F01E. Each is repeated in another
    // field, left in the undo one and right in the repeat one.
    const QString m_fa_rotate_left;
    const QString m_fa_rotate_right;
    const QString m_fa_rouble;
    const QString m_fa_rss;
    const QString m_fa_rss_square;
    const QString m_fa_rub;
    const QString m_fa_ruble;
    const QString m_fa_rupee;
    const QString m_fa_save;
    const QString m_fa_scissors;
    const QString m_fa_search;
    // The font's codes skip a number here: plus is U+F00E and minus is U+F010, with U+F00F unused
    // between them. Treating the zoom symbols as consecutive would leave the minus lens blank or
    // show the font's missing-character box.
    const QString m_fa_search_minus;
    const QString m_fa_search_plus;
    const QString m_fa_send;
    const QString m_fa_send_o;
    const QString m_fa_share;
    const QString m_fa_share_alt;
    const QString m_fa_share_alt_square;
    const QString m_fa_share_square;
    const QString m_fa_share_square_o;
    const QString m_fa_shekel;
    const QString m_fa_sheqel;
    const QString m_fa_shield;
    const QString m_fa_shopping_cart;
    const QString m_fa_sign_in;
    const QString m_fa_sign_out;
    const QString m_fa_signal;
    const QString m_fa_sitemap;
    const QString m_fa_skype;
    const QString m_fa_slack;
    const QString m_fa_sliders;
    const QString m_fa_slideshare;
    const QString m_fa_smile_o;
    const QString m_fa_soccer_ball_o;
    // This field and the unsorted one belong to U+F0DC in the font, the desc and down fields to
    // U+F0DD, and the asc and up fields to U+F0DE. Descending comes before ascending here, while
    // the alpha, amount and numeric pairs have ascending first, for example U+F15D before U+F15E.
    const QString m_fa_sort;
    const QString m_fa_sort_alpha_asc;
    const QString m_fa_sort_alpha_desc;
    const QString m_fa_sort_amount_asc;
    const QString m_fa_sort_amount_desc;
    const QString m_fa_sort_asc;
    const QString m_fa_sort_desc;
    const QString m_fa_sort_down;
    const QString m_fa_sort_numeric_asc;
    const QString m_fa_sort_numeric_desc;
    const QString m_fa_sort_up;
    const QString m_fa_soundcloud;
    const QString m_fa_space_shuttle;
    const QString m_fa_spinner;
    const QString m_fa_spoon;
    const QString m_fa_spotify;
    const QString m_fa_square;
    const QString m_fa_square_o;
    const QString m_fa_stack_exchange;
    const QString m_fa_stack_overflow;
    const QString m_fa_star;
    const QString m_fa_star_half;
    const QString m_fa_star_half_empty;
    const QString m_fa_star_half_full;
    const QString m_fa_star_half_o;
    const QString m_fa_star_o;
    const QString m_fa_steam;
    const QString m_fa_steam_square;
    const QString m_fa_step_backward;
    const QString m_fa_step_forward;
    const QString m_fa_stethoscope;
    const QString m_fa_stop;
    const QString m_fa_strikethrough;
    const QString m_fa_stumbleupon;
    const QString m_fa_stumbleupon_circle;
    const QString m_fa_subscript;
    const QString m_fa_suitcase;
    const QString m_fa_sun_o;
    const QString m_fa_superscript;
    const QString m_fa_support;
    const QString m_fa_table;
    const QString m_fa_tablet;
    const QString m_fa_tachometer;
    const QString m_fa_tag;
    const QString m_fa_tags;
    const QString m_fa_tasks;
    const QString m_fa_taxi;
    const QString m_fa_tencent_weibo;
    const QString m_fa_terminal;
    const QString m_fa_text_height;
    const QString m_fa_text_width;
    // The font places the large grid first at U+F009, then this one at U+F00A and the list at
    // U+F00B.
    const QString m_fa_th;
    const QString m_fa_th_large;
    const QString m_fa_th_list;
    const QString m_fa_thumb_tack;
    // The font numbers up before down in both styles: U+F087 and U+F088 for the _o pair, U+F164
    // and U+F165 for the plain one. The fields have down first in the plain and the _o forms
    // alike, and swapping a pair would turn approval into rejection on a page.
    const QString m_fa_thumbs_down;
    const QString m_fa_thumbs_o_down;
    const QString m_fa_thumbs_o_up;
    const QString m_fa_thumbs_up;
    const QString m_fa_ticket;
    const QString m_fa_times;
    const QString m_fa_times_circle;
    const QString m_fa_times_circle_o;
    const QString m_fa_tint;
    const QString m_fa_toggle_down;
    const QString m_fa_toggle_left;
    // The switch symbols are a pair of their own in the font, off at U+F204 and on at U+F205, away
    // from the directional toggles listed around them.
    const QString m_fa_toggle_off;
    const QString m_fa_toggle_on;
    const QString m_fa_toggle_right;
    const QString m_fa_toggle_up;
    const QString m_fa_trash;
    const QString m_fa_trash_o;
    const QString m_fa_tree;
    const QString m_fa_trello;
    const QString m_fa_trophy;
    const QString m_fa_truck;
    const QString m_fa_try;
    const QString m_fa_tty;
    const QString m_fa_tumblr;
    const QString m_fa_tumblr_square;
    const QString m_fa_turkish_lira;
    const QString m_fa_twitch;
    const QString m_fa_twitter;
    const QString m_fa_twitter_square;
    const QString m_fa_umbrella;
    const QString m_fa_underline;
    const QString m_fa_undo;
    const QString m_fa_university;
    const QString m_fa_unlink;
    const QString m_fa_unlock;
    const QString m_fa_unlock_alt;
    const QString m_fa_unsorted;
    const QString m_fa_upload;
    const QString m_fa_usd;
    const QString m_fa_user;
    const QString m_fa_user_md;
    const QString m_fa_users;
    const QString m_fa_video_camera;
    const QString m_fa_vimeo_square;
    const QString m_fa_vine;
    const QString m_fa_vk;
    const QString m_fa_volume_down;
    // In the font the speakers rise with loudness: off U+F026, down U+F027, up U+F028. By name
    // down comes before off, so these two fields stand in the opposite order to their codes.
    const QString m_fa_volume_off;
    const QString m_fa_volume_up;
    const QString m_fa_warning;
    const QString m_fa_wechat;
    const QString m_fa_weibo;
    const QString m_fa_weixin;
    const QString m_fa_wheelchair;
    const QString m_fa_wifi;
    const QString m_fa_windows;
    const QString m_fa_won;
    const QString m_fa_wordpress;
    const QString m_fa_wrench;
    const QString m_fa_xing;
    const QString m_fa_xing_square;
    const QString m_fa_yahoo;
    const QString m_fa_yelp;
    const QString m_fa_yen;
    // The three marks do not follow one another in the font: the square is U+F166, this one U+F167
    // and the play form U+F16A. The two codes between the last two belong to the xing pair, whose
    // fields stand a little higher up.
    const QString m_fa_youtube;
    const QString m_fa_youtube_play;
    const QString m_fa_youtube_square;
};
